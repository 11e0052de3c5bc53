#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Event.h"

// A developer-console command: its word, its description and how a typed line is cut into
// parameters and converted. For now only what the typed commands need.
class CheatsCommandBase
{
public:
    CheatsCommandBase(std::string command, std::string description, bool doLowerCase)
        : Command(std::move(command)), Description(std::move(description)), DoLowerCase(doLowerCase)
    {
    }
    virtual ~CheatsCommandBase() = default;

    std::string Command;
    std::string Description;
    bool DoLowerCase = false;

    // Raised with the whole line after any command ran.
    static Event<std::string>& Executed();

    // The command word, then the parameter type names in parentheses: give(Int32,String).
    virtual std::string ToString() const;
    // The short names of the parameter types, in order; none in the base.
    virtual std::vector<std::string> GetParametersType() const { return {}; }
    virtual void Exec(const std::string& input);

    // The line trimmed and cut at spaces into at most `count` parts, empty parts dropped; the last
    // part keeps the rest of the line, its inner spaces included.
    static std::vector<std::string> GetParameters(std::string_view input, int32_t count);

    // The part at `index` converted, or the type's default beyond the parts.
    template <class T>
    static T GetParam(const std::vector<std::string>& parameters, int32_t index)
    {
        if (index < 0 || static_cast<size_t>(index) >= parameters.size())
            return T{};
        return ParseParam<T>(parameters[static_cast<size_t>(index)]);
    }

    // bool: "1" or, lower-cased, "true"; text: as it is; numbers: parsed, 0 when the text is no
    // number of that type; anything else: its default.
    template <class T>
    static T ParseParam(const std::string& param)
    {
        if constexpr (std::is_same_v<T, bool>)
            return ParseBool(param);
        else if constexpr (std::is_same_v<T, std::string>)
            return param;
        else if constexpr (std::is_same_v<T, int32_t>)
            return ParseInt32(param);
        else if constexpr (std::is_same_v<T, int64_t>)
            return ParseInt64(param);
        else if constexpr (std::is_same_v<T, float>)
            return ParseFloat(param);
        else if constexpr (std::is_same_v<T, double>)
            return ParseDouble(param);
        else
            return T{};
    }

    // "Boolean", "String", "Int32", "Int64", "Single", "Double"; the other types as "Object".
    template <class T>
    static std::string ShortTypeName()
    {
        if constexpr (std::is_same_v<T, bool>)
            return "Boolean";
        else if constexpr (std::is_same_v<T, std::string>)
            return "String";
        else if constexpr (std::is_same_v<T, int32_t>)
            return "Int32";
        else if constexpr (std::is_same_v<T, int64_t>)
            return "Int64";
        else if constexpr (std::is_same_v<T, float>)
            return "Single";
        else if constexpr (std::is_same_v<T, double>)
            return "Double";
        else
            return "Object";
    }

private:
    static bool ParseBool(const std::string& text);
    static int32_t ParseInt32(const std::string& text);
    static int64_t ParseInt64(const std::string& text);
    static float ParseFloat(const std::string& text);
    static double ParseDouble(const std::string& text);
};

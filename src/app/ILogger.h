/*
 * Lets callers log with arguments of mixed types while implementations override only plain virtual
 * operations. The variadic templates pack their arguments into an array and hand it, through Call,
 * to the virtual overload of the same name. Implementations can use Fill to turn format and
 * arguments into the final text.
 */
#pragma once

#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Format.h"

// The client's logging interface. Each operation takes a composite format ("{0}") and its
// arguments; a message without arguments is taken as it is, braces and all.
class ILogger
{
public:
    using Args = std::span<const FormatDetail::Arg>;

    virtual ~ILogger() = default;

    // A class that overrides one of the operations below hides the template of the same name;
    // calls through the derived type then need a using-declaration.
    virtual void LogException(std::exception_ptr error) = 0;
    virtual void LogError(std::string_view format, Args args) = 0;
    virtual void LogWarning(std::string_view format, Args args) = 0;
    virtual void LogInfo(std::string_view format, Args args) = 0;
    virtual void LogDebug(std::string_view format, Args args) = 0;
    virtual void LogVerbose(std::string_view format, Args args) = 0;

    // A call that passes an Args object picks the virtual overload, since a non-template wins over
    // an equally good template.
    template <typename... A>
    void LogError(std::string_view format, const A&... args)
    {
        Call(&ILogger::LogError, format, args...);
    }
    template <typename... A>
    void LogWarning(std::string_view format, const A&... args)
    {
        Call(&ILogger::LogWarning, format, args...);
    }
    template <typename... A>
    void LogInfo(std::string_view format, const A&... args)
    {
        Call(&ILogger::LogInfo, format, args...);
    }
    template <typename... A>
    void LogDebug(std::string_view format, const A&... args)
    {
        Call(&ILogger::LogDebug, format, args...);
    }
    template <typename... A>
    void LogVerbose(std::string_view format, const A&... args)
    {
        Call(&ILogger::LogVerbose, format, args...);
    }

    // The message of a format and its arguments: the format itself when there are none.
    static std::string Fill(std::string_view format, Args args)
    {
        if (args.empty())
            return std::string(format);
        return FormatDetail::FormatArgs(format, args.data(), args.size());
    }

private:
    // The member pointer's type selects the virtual overload, and calling through it still reaches
    // the override.
    template <typename... A>
    void Call(void (ILogger::*operation)(std::string_view, Args), std::string_view format, const A&... args)
    {
        if constexpr (sizeof...(A) == 0)
        {
            (this->*operation)(format, Args());
        }
        else
        {
            // The array lives only until the operation returns, so an implementation must not keep
            // the span.
            const FormatDetail::Arg list[] = {FormatDetail::MakeArg(args)...};
            (this->*operation)(format, Args(list, sizeof...(A)));
        }
    }
};

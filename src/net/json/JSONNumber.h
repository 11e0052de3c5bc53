#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace SimpleJson
{
// Invariant-culture number texts of the JSON model.
class JSONNumber
{
public:
    // White space around, a leading sign, decimal digits; false on anything else or overflow.
    // The plain form of server numbers (a minus and up to 18 digits) is read in line.
    static bool ParseInt64(std::string_view text, int64_t& value) { return ParseInteger(text, value); }
    static bool ParseUInt64(std::string_view text, uint64_t& value) { return ParseInteger(text, value); }
    static bool ParseInt32(std::string_view text, int32_t& value) { return ParseInteger(text, value); }
    static bool ParseUInt32(std::string_view text, uint32_t& value) { return ParseInteger(text, value); }
    // Also a point, an exponent and group separators (ignored) in the integer part; "Infinity",
    // "-Infinity" and "NaN". False on anything else or a value beyond the double range.
    static bool ParseDouble(std::string_view text, double& value);
    // "true" or "false" in any letter case, white space around.
    static bool ParseBool(std::string_view text, bool& value);

    // General format with up to 15 significant digits: 0.1, 1.5, 1E+15, 1E-05, -3. Where those
    // 15 digits would pass the largest double (1.79769313486232E+308), 17 are written instead.
    static void AppendDouble(double value, std::string& out);
    static void AppendInt64(int64_t value, std::string& out);
    static void AppendUInt64(uint64_t value, std::string& out);

    // Truncation toward zero, saturating at the type's limits; not-a-number gives 0.
    static int64_t TruncateToInt64(double value);
    static uint64_t TruncateToUInt64(double value);
    static int32_t TruncateToInt32(double value);
    static uint32_t TruncateToUInt32(double value);

private:
    // An optional minus and 1 to 18 digits, nothing else; false leaves the text to the general
    // parse, which accepts the same texts and more.
    static bool PlainMagnitude(std::string_view text, bool& negative, uint64_t& magnitude)
    {
        const char* p = text.data();
        const char* end = p + text.size();
        negative = p < end && *p == '-';
        p += negative ? 1 : 0;
        if (p == end || end - p > 18)
        {
            return false;
        }
        uint64_t value = 0;
        for (; p < end; ++p)
        {
            const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
            if (digit > 9)
            {
                return false;
            }
            value = value * 10 + digit;
        }
        magnitude = value;
        return true;
    }

    template <typename T>
    static bool ParseInteger(std::string_view text, T& value)
    {
        bool negative;
        uint64_t magnitude;
        if (!PlainMagnitude(text, negative, magnitude))
        {
            return ParseGeneral(text, value);
        }
        if constexpr (std::is_signed_v<T>)
        {
            const uint64_t limit =
                static_cast<uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
            if (magnitude > limit)
            {
                return false;
            }
            value = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
        }
        else
        {
            if ((negative && magnitude != 0) || magnitude > std::numeric_limits<T>::max())
            {
                return false;
            }
            value = static_cast<T>(magnitude);
        }
        return true;
    }

    static bool ParseGeneral(std::string_view text, int64_t& value);
    static bool ParseGeneral(std::string_view text, uint64_t& value);
    static bool ParseGeneral(std::string_view text, int32_t& value);
    static bool ParseGeneral(std::string_view text, uint32_t& value);
};
}  // namespace SimpleJson

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace SimpleJson
{
// Invariant-culture number texts of the JSON model.
class JSONNumber
{
public:
    // White space around, a leading sign, decimal digits; false on anything else or overflow.
    static bool ParseInt64(std::string_view text, int64_t& value);
    static bool ParseUInt64(std::string_view text, uint64_t& value);
    static bool ParseInt32(std::string_view text, int32_t& value);
    static bool ParseUInt32(std::string_view text, uint32_t& value);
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
};
}  // namespace SimpleJson

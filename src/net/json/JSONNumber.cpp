/*
 * Converts between text and numbers or booleans for the JSON model, without regard to locale.
 * Integer texts that the inline reader in the header declines arrive here, are reduced to a sign
 * and a 64-bit magnitude, and are then checked against the range of the target type. Doubles try a
 * short exact path first and a copying, validating path second. A parse that returns false leaves
 * the caller's value as it was, and the writers append to the string without clearing it. No state
 * is kept between calls.
 */
#include "net/json/JSONNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace SimpleJson
{
namespace
{
// The space and the codes 9 to 13: tab, line feed, vertical tab, form feed and carriage return.
bool IsWhite(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The result is a view into the same memory, so it lives only as long as the caller's text. A text
// of nothing but white space gives an empty view.
std::string_view Trim(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size() && IsWhite(text[begin]))
    {
        ++begin;
    }
    size_t end = text.size();
    // Zero bytes are dropped at the end only; one at the front stays and makes the number parsers
    // refuse the text.
    while (end > begin && (IsWhite(text[end - 1]) || text[end - 1] == '\0'))
    {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Sign and magnitude of an integer text; false when it is not one or the magnitude does not
// fit 64 bits.
bool ParseMagnitude(std::string_view text, bool& negative, uint64_t& magnitude)
{
    text = Trim(text);
    negative = false;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    // Catches an empty text and a lone sign, which would otherwise come out as 0.
    if (i >= text.size())
    {
        return false;
    }
    uint64_t value = 0;
    for (; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c < '0' || c > '9')
        {
            return false;
        }
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, because unsigned arithmetic would wrap silently. With
        // 1844674407370955161 read so far, a next digit of 5 gives exactly the 64-bit maximum and
        // passes; a 6 lowers the bound to 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10)
        {
            return false;
        }
        value = value * 10 + digit;
    }
    magnitude = value;
    return true;
}

// Narrows the magnitude to a signed type, refusing what does not fit instead of clamping it.
template <typename T>
bool ParseSigned(std::string_view text, T& value)
{
    bool negative;
    uint64_t magnitude;
    if (!ParseMagnitude(text, negative, magnitude))
    {
        return false;
    }
    // The negative side reaches one further than the positive: for 32 bits, 2147483648 is accepted
    // with a minus and refused without.
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
    if (magnitude > limit)
    {
        return false;
    }
    // The negation is done in unsigned arithmetic, since the magnitude of the smallest value has
    // no positive counterpart in T. For a 64-bit T, 0 - 2^63 wraps to 2^63, which converts to the
    // minimum.
    value = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
    return true;
}

// Accepts a minus only in front of zero: "-0" gives 0, while "-1" is refused and does not wrap
// around.
template <typename T>
bool ParseUnsigned(std::string_view text, T& value)
{
    bool negative;
    uint64_t magnitude;
    if (!ParseMagnitude(text, negative, magnitude))
    {
        return false;
    }
    if ((negative && magnitude != 0) || magnitude > std::numeric_limits<T>::max())
    {
        return false;
    }
    value = static_cast<T>(magnitude);
    return true;
}

template <typename T>
T TruncateSigned(double value)
{
    // Not-a-number fails both range comparisons below and would reach the cast, which is undefined
    // for it. Infinities need no such test, as the comparisons catch them.
    if (std::isnan(value))
    {
        return 0;
    }
    // 2^(bits-1) is exact as a double; anything at or above it saturates.
    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if (value >= limit)
    {
        return std::numeric_limits<T>::max();
    }
    // The limit itself is allowed through, because -2^(bits-1) is exactly the minimum of T.
    if (value < -limit)
    {
        return std::numeric_limits<T>::min();
    }
    return static_cast<T>(value);
}

// Unlike a clamp at zero, a negative value keeps the bit pattern of its signed truncation: -1.5 as
// 32 bits becomes -1 and then 4294967295, and -0.5 becomes 0.
template <typename T>
T TruncateUnsigned(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    if (value < 0)
    {
        // Negative values go through the signed type of the same width and are reinterpreted.
        using Signed = std::make_signed_t<T>;
        return static_cast<T>(TruncateSigned<Signed>(value));
    }
    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if (value >= limit)
    {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(value);
}
}  // namespace

// Reached from ParseInteger for texts its plain form does not cover, such as " 42 ", "+7" or one
// of 19 digits.
bool JSONNumber::ParseGeneral(std::string_view text, int64_t& value)
{
    return ParseSigned(text, value);
}

bool JSONNumber::ParseGeneral(std::string_view text, uint64_t& value)
{
    return ParseUnsigned(text, value);
}

// The digits are still collected in 64 bits, so "+3000000000" parses as a magnitude and is then
// refused by the 32-bit limit.
bool JSONNumber::ParseGeneral(std::string_view text, int32_t& value)
{
    return ParseSigned(text, value);
}

bool JSONNumber::ParseGeneral(std::string_view text, uint32_t& value)
{
    return ParseUnsigned(text, value);
}

namespace
{
// Digits with an optional minus and point, at most 15 significant digits and no exponent: the
// quotient of two exactly held doubles, which the division rounds correctly, as the general
// path does. False sends the text down the general path.
bool PlainDouble(std::string_view text, double& value)
{
    // Powers of ten up to 1e15 are held exactly by a double, and so is a mantissa of 15 digits,
    // being below 2^53. That leaves the division as the only rounding step: "0.1" is 1 / 10.
    static constexpr double Powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text.data();
    const char* end = p + text.size();
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    // Sixteen characters are 15 digits and a point. The bound also keeps the mantissa far from
    // overflowing before the digit count is checked.
    if (p == end || end - p > 16)
    {
        return false;
    }
    uint64_t mantissa = 0;
    int digits = 0;
    int fraction = -1;  // digits after the point, -1 without a point
    for (; p < end; ++p)
    {
        // Characters below '0' wrap to large unsigned values, so one comparison rejects both sides
        // of the digit range.
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit <= 9)
        {
            mantissa = mantissa * 10 + digit;
            ++digits;
            fraction += fraction >= 0 ? 1 : 0;
        }
        else if (*p == '.' && fraction < 0)
        {
            fraction = 0;
        }
        else
        {
            return false;
        }
    }
    // Leading zeros count as digits here, so a long text like "0.000000000000001" takes the
    // general path although its value is simple.
    if (digits == 0 || digits > 15)
    {
        return false;
    }
    const double magnitude =
        fraction > 0 ? static_cast<double>(mantissa) / Powers[fraction] : static_cast<double>(mantissa);
    value = negative ? -magnitude : magnitude;
    return true;
}
}  // namespace

bool JSONNumber::ParseDouble(std::string_view text, double& value)
{
    // The plain path does not trim, so a text with white space around it fails there and is read
    // again below.
    if (PlainDouble(text, value))
    {
        return true;
    }
    text = Trim(text);
    if (text.empty())
    {
        return false;
    }
    if (text == "Infinity")
    {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (text == "-Infinity")
    {
        value = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (text == "NaN")
    {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }

    // Copy the accepted characters, minus sign and group separators, for from_chars.
    char small[96];
    // Used only for texts of 96 characters or more; shorter ones stay on the stack. At most one
    // character is written per character read, so the text's length bounds the copy.
    std::string large;
    char* buffer = small;
    if (text.size() + 1 > sizeof(small))
    {
        large.resize(text.size() + 1);
        buffer = large.data();
    }
    size_t length = 0;
    size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
    {
        negative = text[i] == '-';
        ++i;
    }
    size_t intDigits = 0;
    size_t intSignificant = 0;  // integer digits from the first non-zero one
    size_t fracDigits = 0;
    size_t fracLeadingZeros = 0;
    bool fracNonZeroSeen = false;
    for (; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c >= '0' && c <= '9')
        {
            if (c != '0' || intSignificant > 0)
            {
                ++intSignificant;
            }
            ++intDigits;
            buffer[length++] = c;
        }
        else if (c == ',' && intDigits > 0)
        {
            continue;
        }
        else
        {
            break;
        }
    }
    if (i < text.size() && text[i] == '.')
    {
        buffer[length++] = '.';
        ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        {
            if (text[i] != '0')
            {
                fracNonZeroSeen = true;
            }
            else if (!fracNonZeroSeen)
            {
                ++fracLeadingZeros;
            }
            ++fracDigits;
            buffer[length++] = text[i];
        }
    }
    // At least one digit is needed on either side of the point: ".5" and "5." pass, "." does not.
    if (intDigits == 0 && fracDigits == 0)
    {
        return false;
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
        {
            expNegative = text[j] == '-';
            ++j;
        }
        if (j >= text.size() || text[j] < '0' || text[j] > '9')
        {
            return false;
        }
        buffer[length++] = 'e';
        if (expNegative)
        {
            buffer[length++] = '-';
        }
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j)
        {
            // Stops growing at nine digits so that an absurdly long exponent cannot overflow. The
            // full digits still go to the buffer, and the capped value serves only the magnitude
            // estimate below.
            if (exponent < 100000000)
            {
                exponent = exponent * 10 + (text[j] - '0');
            }
            buffer[length++] = text[j];
        }
        if (expNegative)
        {
            exponent = -exponent;
        }
        i = j;
    }
    // Anything left over after the number, such as a letter or a second point, refuses the whole
    // text.
    if (i != text.size())
    {
        return false;
    }
    double result = 0.0;
    const auto [end, error] = std::from_chars(buffer, buffer + length, result, std::chars_format::general);
    if (end != buffer + length)
    {
        return false;
    }
    // from_chars reports both directions with the same error and leaves the result unset. "1e400"
    // has magnitude 401 and fails; "0.001e-400" has -402 and becomes zero.
    if (error == std::errc::result_out_of_range)
    {
        // Tell overflow (a failure) from underflow (zero) by the decimal magnitude.
        const long long magnitude =
            exponent + (intSignificant > 0 ? static_cast<long long>(intSignificant)
                                           : -static_cast<long long>(fracLeadingZeros));
        if (magnitude > 0)
        {
            return false;
        }
        result = 0.0;
    }
    else if (error != std::errc())
    {
        return false;
    }
    // The sign was kept out of the buffer and is applied last, so "-0" keeps its negative zero.
    value = negative ? -result : result;
    return true;
}

bool JSONNumber::ParseBool(std::string_view text, bool& value)
{
    text = Trim(text);
    // Only the first argument is folded to lower case, so the second must be given in lower case.
    auto equalsIgnoreCase = [](std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
        {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i)
        {
            char c = a[i];
            if (c >= 'A' && c <= 'Z')
            {
                c = static_cast<char>(c + 32);
            }
            if (c != b[i])
            {
                return false;
            }
        }
        return true;
    };
    if (equalsIgnoreCase(text, "true"))
    {
        value = true;
        return true;
    }
    if (equalsIgnoreCase(text, "false"))
    {
        value = false;
        return true;
    }
    return false;
}

void JSONNumber::AppendDouble(double value, std::string& out)
{
    if (std::isnan(value))
    {
        out.append("NaN");
        return;
    }
    if (std::isinf(value))
    {
        out.append(value < 0 ? "-Infinity" : "Infinity");
        return;
    }
    // Covers negative zero as well, which is written without its sign.
    if (value == 0.0)
    {
        out.push_back('0');
        return;
    }
    // Round to 15 significant digits once, then lay the digits out. Next to the largest
    // finite doubles that rounding passes the double range, and the text would read back as
    // nothing: those few get the 17 digits that always read back.
    char buffer[40];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, 14);
    // A cheap filter, so that only values at the very top of the range pay for reading the text
    // back.
    if (std::fabs(value) > 1.79769313486231e308)
    {
        double back = 0.0;
        if (std::from_chars(buffer, result.ptr, back).ec == std::errc::result_out_of_range)
        {
            result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, 16);
        }
    }
    const char* p = buffer;
    const char* end = result.ptr;
    bool negative = false;
    if (*p == '-')
    {
        negative = true;
        ++p;
    }
    char digits[20];
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
    {
        if (*p != '.')
        {
            digits[count++] = *p;
        }
    }
    int exponent = 0;
    if (p < end)
    {
        ++p;  // 'e'
        // from_chars takes no leading plus, which to_chars writes for exponents of zero and above.
        std::from_chars(*p == '+' ? p + 1 : p, end, exponent);
    }
    // Drops the padding of the fixed precision: 0.5 arrives as 5 and fourteen zeros and keeps one
    // digit.
    while (count > 1 && digits[count - 1] == '0')
    {
        --count;
    }
    if (negative)
    {
        out.push_back('-');
    }
    // Positional notation covers 0.0001 up to just below 1E+15. The exponent is that of the first
    // digit: 0.00123 has digits 123 and exponent -3, giving "0.", two zeros and 123.
    if (exponent > -5 && exponent < 15)
    {
        if (exponent < 0)
        {
            out.append("0.");
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out.append(digits, static_cast<size_t>(count));
        }
        else if (count <= exponent + 1)
        {
            out.append(digits, static_cast<size_t>(count));
            out.append(static_cast<size_t>(exponent + 1 - count), '0');
        }
        else
        {
            // The point falls after exponent + 1 digits: 12.5 has digits 125 and exponent 1, which
            // splits into 12 and 5.
            out.append(digits, static_cast<size_t>(exponent + 1));
            out.push_back('.');
            out.append(digits + exponent + 1, static_cast<size_t>(count - exponent - 1));
        }
        return;
    }
    out.push_back(digits[0]);
    if (count > 1)
    {
        out.push_back('.');
        out.append(digits + 1, static_cast<size_t>(count - 1));
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits, as in 1E-05.
    if (magnitude < 10)
    {
        out.push_back('0');
    }
    AppendInt64(magnitude, out);
}

void JSONNumber::AppendInt64(int64_t value, std::string& out)
{
    // The longest value, the 64-bit minimum, takes 20 characters with its minus, so the conversion
    // cannot run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

void JSONNumber::AppendUInt64(uint64_t value, std::string& out)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

int64_t JSONNumber::TruncateToInt64(double value)
{
    return TruncateSigned<int64_t>(value);
}

uint64_t JSONNumber::TruncateToUInt64(double value)
{
    return TruncateUnsigned<uint64_t>(value);
}

int32_t JSONNumber::TruncateToInt32(double value)
{
    return TruncateSigned<int32_t>(value);
}

// Too large a value saturates, so 5e9 gives 4294967295, and -1.0 gives the same through
// reinterpretation.
uint32_t JSONNumber::TruncateToUInt32(double value)
{
    return TruncateUnsigned<uint32_t>(value);
}
}  // namespace SimpleJson

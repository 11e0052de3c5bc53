/*
 * Builds text from a pattern with numbered items such as "{0,8:N2}", and from single values with a
 * format. TryFormatArgs walks the pattern and hands each item's value to FormatArgument, which
 * picks a formatter by the value's kind. Numbers become a decimal digit string with a scale, are
 * rounded on those digits and then laid out by a standard or a custom format; times become
 * 100-nanosecond ticks and are then split into calendar or clock fields. The formatters append to
 * the caller's string and return false for a format they cannot use, possibly after writing part
 * of it, so callers drop or clear the text on failure. FormatArgs and FormatOne log such a failure
 * and still return some text.
 */
#include "platform/core/Format.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/core/Utf16.h"
#include "platform/engine/Log.h"

namespace
{
using FormatDetail::Arg;

// Longest run of decimals a standard format may ask for; more is treated as a bad format so that a
// broken text cannot make us build a huge string.
constexpr int MaxPrecision = 99;
// Longest alignment, as the original.
constexpr int MaxWidth = 999999;

// Compares ASCII ranges directly, so the result does not depend on the locale and bytes of
// multi-byte UTF-8 characters never match.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// |value|, also for the lowest value.
uint64_t Magnitude(int64_t value)
{
    // The negation is done in unsigned arithmetic, where it wraps by definition; negating the
    // lowest int64_t as a signed value would overflow. That value gives 9223372036854775808.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// minDigits is a lower bound only and never cuts: 7 with two digits gives "07", 123 with two gives
// "123". Zero always writes at least one "0".
void AppendPadded(std::string& out, uint64_t value, int minDigits)
{
    // The largest uint64_t has 20 digits, so to_chars cannot run out of room and its error code
    // needs no check.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    auto length = static_cast<int>(result.ptr - buffer);
    if (length < minDigits)
        out.append(static_cast<std::size_t>(minDigits - length), '0');
    out.append(buffer, result.ptr);
}

// ---------------------------------------------------------------------------------------------------
// Numbers: a decimal digit string with a scale, value = 0.d1d2d3... x 10^scale.

struct Number
{
    std::string digits;  // significant digits, no leading or trailing zeros; empty for zero
    // Place of the decimal point relative to the first digit: 1234.5 is "12345" with scale 4, 0.5
    // is "5" with scale 0, 0.05 is "5" with scale -1.
    int scale = 0;
    bool negative = false;
    bool floating = false;  // a binary floating point value keeps its sign at zero ("-0")

    char Digit(std::size_t index) const { return index < digits.size() ? digits[index] : '\0'; }
};

// Restores the rule that digits end in a nonzero digit. The scale stays, because it counts from
// the front: "1200" with scale 4 becomes "12" with scale 4, still 1200. If nothing is left the
// value is zero, whose scale must be 0.
void TrimTrailingZeros(Number& number)
{
    while (!number.digits.empty() && number.digits.back() == '0')
        number.digits.pop_back();
    if (number.digits.empty())
        number.scale = 0;
}

Number FromUnsigned(uint64_t value, bool negative)
{
    Number number;
    // Zero is the empty digit string, without a sign for integers.
    if (value == 0)
        return number;
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    number.digits.assign(buffer, result.ptr);
    // Must be taken before the zeros are trimmed, since it is the count of integer digits: 1200
    // keeps scale 4 although only "12" remains.
    number.scale = static_cast<int>(number.digits.size());
    number.negative = negative;
    TrimTrailingZeros(number);
    return number;
}

Number FromSigned(int64_t value)
{
    return FromUnsigned(Magnitude(value), value < 0);
}

// Parses to_chars scientific output "d.ddde+XX" into digits and scale.
void ParseScientific(const char* begin, const char* end, Number& number)
{
    // For "1.25e+02" the digits are "125" and the exponent is 2, which gives scale 3, as 0.125 x
    // 10^3 is 125.
    const char* e = std::find(begin, end, 'e');
    for (const char* p = begin; p < e; ++p)
    {
        if (IsDigit(*p))
            number.digits += *p;
    }
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so a plus is stepped over first.
    if (e < end)
        std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
    // The scientific form has one digit before the point and a Number has none, hence the one
    // added.
    number.scale = exponent + 1;
    TrimTrailingZeros(number);
}

// Takes the sign with signbit, because a comparison with zero would miss -0.0. The callers then
// generate the digits from the absolute value.
Number FloatingBase(double value)
{
    Number number;
    number.floating = true;
    number.negative = std::signbit(value);
    return number;
}

// The shortest digits that read back as the same value.
Number Shortest(double value, bool single)
{
    Number number = FloatingBase(value);
    if (value == 0)
        return number;
    char buffer[64];
    // A float is narrowed back first, so the digits need only tell it from other floats. 0.1f
    // gives "1" with scale 0; as a double it would give 0.10000000149011612.
    std::to_chars_result result =
        single
            ? std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(static_cast<float>(value)),
                            std::chars_format::scientific)
            : std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::scientific);
    ParseScientific(buffer, result.ptr, number);
    return number;
}

// The value correctly rounded to `count` significant digits.
Number Significant(double value, int count)
{
    Number number = FloatingBase(value);
    if (value == 0)
        return number;
    // The count is at least 1 and at most MaxPrecision in the calls made here, so the first digit,
    // the point, 98 decimals and the exponent fit easily.
    char buffer[160];
    // The precision of the scientific form counts the digits after the first one, hence count - 1.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value),
                                std::chars_format::scientific, count - 1);
    ParseScientific(buffer, result.ptr, number);
    return number;
}

// Every digit of the binary value; rounding is then done on the exact decimal expansion.
Number Exact(double value)
{
    // Works out how many decimals the binary value has, prints exactly that many, and reads the
    // digits back. The double written as 2.675 is really slightly less, 2.67499..., so two
    // decimals give 2.67 and not 2.68.
    Number number = FloatingBase(value);
    if (value == 0)
        return number;
    double magnitude = std::fabs(value);
    uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof(bits));
    // The sign bit is already clear, so the shift leaves only the 11 exponent bits.
    int biased = static_cast<int>(bits >> 52);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    // Makes the value equal to mantissa x 2^exponent with an integer mantissa: 1075 is the bias
    // 1023 plus the 52 fraction bits. Subnormal values have exponent field 0, a fixed exponent of
    // -1074 and no implied leading bit, which is why the bit is added only for the others.
    int exponent = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0)
        mantissa |= uint64_t{1} << 52;
    // Dropping factors of two finds the smallest number of decimals. 0.75 starts as 3 x 2^51 with
    // exponent -53 and ends as 3 with exponent -2. The loop ends because the mantissa is not zero
    // here.
    while ((mantissa & 1) == 0)
    {
        mantissa >>= 1;
        ++exponent;
    }
    // An odd integer times 2^-k has exactly k decimals, so printing this many loses nothing.
    int decimals = exponent < 0 ? -exponent : 0;
    // The smallest double needs 1074 decimals and the largest 309 integer digits, so both extremes
    // fit.
    char buffer[1200];
    auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::fixed, decimals);
    int integerDigits = 0;
    bool seenPoint = false;
    bool leading = true;
    int leadingFractionZeros = 0;
    for (const char* p = buffer; p < result.ptr; ++p)
    {
        if (*p == '.')
        {
            seenPoint = true;
            continue;
        }
        // Zeros before the first significant digit are not stored. Those behind the point are
        // counted, since they set the scale: 0.0625 has one, which gives "625" with scale -1.
        // Later zeros are kept like any digit.
        if (leading && *p == '0')
        {
            if (seenPoint)
                ++leadingFractionZeros;
            continue;
        }
        leading = false;
        number.digits += *p;
        if (!seenPoint)
            ++integerDigits;
    }
    number.scale = integerDigits > 0 ? integerDigits : -leadingFractionZeros;
    TrimTrailingZeros(number);
    return number;
}

// Cuts the digits to `position` digits, rounding half up on the digits.
void RoundNumber(Number& number, int position)
{
    // `position` counts from the first significant digit and may be zero or negative, when
    // rounding takes place at or before that digit. Callers get it by adding the wanted decimals
    // to the scale.
    auto& digits = number.digits;
    int size = static_cast<int>(digits.size());
    int i = position > 0 ? std::min(position, size) : 0;
    // The test i == position fails for a negative position, so nothing rounds up from further
    // away. With two decimals, 0.005 ("5", scale -2) has position 0 and becomes 0.01, while 0.0005
    // has position -1 and becomes zero.
    if (i == position && i < size && digits[static_cast<std::size_t>(i)] >= '5')
    {
        // Carries through nines, which turn into trailing zeros and are dropped: "1996" cut to
        // three digits becomes "2" with scale still 4, that is 2000.
        while (i > 0 && digits[static_cast<std::size_t>(i - 1)] == '9')
            --i;
        if (i > 0)
        {
            ++digits[static_cast<std::size_t>(i - 1)];
        }
        else
        {
            // Only nines were kept, or no digit at all, so the carry makes a new leading digit one
            // place higher: 996 cut to two digits is "1" with scale 4, that is 1000.
            ++number.scale;
            digits[0] = '1';
            i = 1;
        }
    }
    else
    {
        // Without a carry, zeros at the new end must go to keep the no-trailing-zeros rule: "1003"
        // cut to three digits leaves "1".
        while (i > 0 && digits[static_cast<std::size_t>(i - 1)] == '0')
            --i;
    }
    if (i == 0)
    {
        // An integer rounded to nothing loses its sign, while a floating value keeps it: -0.001
        // with two decimals prints as "-0.00".
        if (!number.floating)
            number.negative = false;
        number.scale = 0;
    }
    digits.resize(static_cast<std::size_t>(i));
}

// With the value 5, 'E', three digits and a plus sign this writes "E+005". A negative exponent
// gets its minus whatever positiveSign says.
void FormatExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign)
{
    out += expChar;
    if (value < 0)
    {
        out += '-';
        value = -value;
    }
    else if (positiveSign)
    {
        out += '+';
    }
    AppendPadded(out, static_cast<uint64_t>(value), minDigits);
}

// Expects a number already rounded to `decimals`, as digits beyond that are silently left out, and
// writes no sign; the caller does both first. "12345" with scale 4, two decimals and grouping
// gives "1,234.50".
void FormatFixed(std::string& out, const Number& number, int decimals, bool grouped)
{
    int position = number.scale;
    std::size_t index = 0;
    if (position > 0)
    {
        for (int k = 0; k < position; ++k)
        {
            // Past the stored digits come the zeros that trimming removed.
            out += index < number.digits.size() ? number.digits[index++] : '0';
            // Integer digits still to come. A comma goes where a multiple of three remains, but
            // not after the last digit.
            int remaining = position - k - 1;
            if (grouped && remaining > 0 && remaining % 3 == 0)
                out += ',';
        }
    }
    else
    {
        out += '0';
    }
    if (decimals > 0)
    {
        out += '.';
        if (position < 0)
        {
            // A negative scale means zeros between the point and the first digit, capped by the
            // decimals asked for: 0.05 has scale -1 and writes one zero before the "5".
            int zeros = std::min(-position, decimals);
            out.append(static_cast<std::size_t>(zeros), '0');
            decimals -= zeros;
        }
        for (; decimals > 0; --decimals)
            out += index < number.digits.size() ? number.digits[index++] : '0';
    }
}

// Chooses plain or scientific layout by the scale, and writes only the digits there are, without
// padding decimals. The sign is the caller's.
void FormatGeneral(std::string& out, const Number& number, int maxDigits, char expChar)
{
    int position = number.scale;
    bool scientific = false;
    // Scale -3 is the smallest kept plain, so 0.0001 prints in full and 0.00001 becomes 1E-05.
    // Above, a value with more integer digits than maxDigits switches: 1234567 at three digits
    // becomes 1.23E+06.
    if (position > maxDigits || position < -3)
    {
        position = 1;
        scientific = true;
    }
    std::size_t index = 0;
    if (position > 0)
    {
        do
        {
            out += index < number.digits.size() ? number.digits[index++] : '0';
        } while (--position > 0);
    }
    else
    {
        out += '0';
    }
    // After the loop above position is 0, so a negative one is left only for values below 0.1,
    // whose zeros behind the point are written here.
    if (index < number.digits.size() || position < 0)
    {
        out += '.';
        for (; position < 0; ++position)
            out += '0';
        while (index < number.digits.size())
            out += number.digits[index++];
    }
    if (scientific)
        FormatExponent(out, number.scale - 1, expChar, 2, true);
}

// `digits` includes the one before the point: 1234.5 rounded to three digits gives "1.23E+003".
// The exponent has at least three digits here and two in the general layout.
void FormatScientific(std::string& out, const Number& number, int digits, char expChar)
{
    std::size_t index = 0;
    out += index < number.digits.size() ? number.digits[index++] : '0';
    if (digits != 1)
        out += '.';
    while (--digits > 0)
        out += index < number.digits.size() ? number.digits[index++] : '0';
    // Zero has scale 0, which would come out as exponent -1.
    int exponent = number.digits.empty() ? 0 : number.scale - 1;
    FormatExponent(out, exponent, expChar, 3, true);
}

// A standard format: a letter and an optional precision of digits. Returns '\0' for a custom format,
// 'G' for an empty one; precision -1 when absent, -2 when too large.
char ParseSpecifier(std::string_view format, int& precision)
{
    // precision is set to -1 first and changed only once the whole text has proved to be a
    // standard format. "F200x" is therefore a custom format and is not refused for its large
    // number.
    precision = -1;
    if (format.empty())
        return 'G';
    if (!IsLetter(format[0]))
        return '\0';
    int value = 0;
    std::size_t i = 1;
    for (; i < format.size() && IsDigit(format[i]); ++i)
    {
        // Stops growing at MaxPrecision + 1, so a long run of digits cannot overflow while the
        // rest is still checked: "F1000" ends with 100 and reports -2.
        value = value * 10 + (format[i] - '0');
        if (value > MaxPrecision)
            value = MaxPrecision + 1;
    }
    // Anything behind the digits makes it a custom format.
    if (i != format.size())
        return '\0';
    if (format.size() > 1)
        precision = value > MaxPrecision ? -2 : value;
    return format[0];
}

// F, N, E, G, P over digits that still need rounding. False for any other letter.
bool StandardNumber(std::string& out, Number number, char format, int precision)
{
    // The number is taken by value, as rounding changes it. Each case rounds first and then writes
    // the sign, because rounding to zero may clear it.
    switch (format)
    {
        case 'F':
        case 'f':
        case 'N':
        case 'n':
        {
            int decimals = precision < 0 ? 2 : precision;
            // Digits to keep are the integer digits plus the decimals: 1234.567 with N2 has scale
            // 4, keeps six digits and gives "1,234.57".
            RoundNumber(number, number.scale + decimals);
            if (number.negative)
                out += '-';
            FormatFixed(out, number, decimals, Upper(format) == 'N');
            return true;
        }
        case 'E':
        case 'e':
        {
            // The precision counts decimals, and one more digit stands before the point.
            int digits = (precision < 0 ? 6 : precision) + 1;
            RoundNumber(number, digits);
            if (number.negative)
                out += '-';
            FormatScientific(out, number, digits, format);
            return true;
        }
        case 'G':
        case 'g':
        {
            int digits = precision < 1 ? static_cast<int>(number.digits.size()) : precision;
            RoundNumber(number, digits);
            if (number.negative)
                out += '-';
            FormatGeneral(out, number, digits, format == 'G' ? 'E' : 'e');
            return true;
        }
        case 'P':
        case 'p':
        {
            int decimals = precision < 0 ? 2 : precision;
            // Multiplies by 100 by moving the point, before rounding, so the decimals apply to the
            // percentage: 0.125 with P0 becomes 12.5 and prints "13 %". For zero, RoundNumber sets
            // the scale back to 0.
            number.scale += 2;
            RoundNumber(number, number.scale + decimals);
            if (number.negative)
                out += '-';
            FormatFixed(out, number, decimals, true);
            out += " %";
            return true;
        }
        default:
            return false;
    }
}

constexpr std::string_view PerMille = "\xE2\x80\xB0";

// Compares three bytes, the length of the sign in UTF-8. The caller must pass a position inside
// the format, as substr throws beyond its end.
bool IsPerMille(std::string_view format, std::size_t at)
{
    return format.substr(at, 3) == PerMille;
}

// Start of the section to use: 0 positive, 1 negative, 2 zero; 0 when that section is absent.
std::size_t FindSection(std::string_view format, int section)
{
    // Walks the format past quoted and escaped characters, so a ';' inside them does not split it.
    // In "0;(0);zero" section 1 starts at index 2 and section 2 at index 6.
    if (section == 0)
        return 0;
    std::size_t src = 0;
    while (src < format.size())
    {
        char ch = format[src++];
        if (ch == '\'' || ch == '"')
        {
            while (src < format.size() && format[src++] != ch)
            {
            }
        }
        else if (ch == '\\')
        {
            if (src < format.size())
                ++src;
        }
        else if (ch == ';')
        {
            if (--section != 0)
                continue;
            // A section that is empty counts as absent: in "0;;z" a negative number uses section
            // 0.
            if (src < format.size() && format[src] != ';')
                return src;
            return 0;
        }
    }
    return 0;
}

// A custom number format ("#,##0.00", "0.#", "00", "0%", "0.0E+00", sections split by ';').
void CustomNumber(std::string& out, Number number, std::string_view format)
{
    // Works in two passes over one section. The first counts placeholders and finds the point, the
    // scaling and the exponent; the number is then rounded to fit, and the second pass writes it.
    // Both passes must read quotes, escapes and exponents the same way, or the counts no longer
    // match the placeholders written.
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = 0x7FFFFFFF;
    int lastDigit = 0;
    bool scientific = false;
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeps = false;
    int scaleAdjust = 0;
    std::size_t section = FindSection(format, number.digits.empty() ? 2 : (number.negative ? 1 : 0));

    // Runs a second time only when rounding leaves zero and the format has a separate zero
    // section. The measures are started afresh for that section, and with no digits left the
    // second run always ends the loop.
    while (true)
    {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        thousandPos = -1;
        thousandSeps = false;
        scaleAdjust = 0;
        std::size_t src = section;
        while (src < format.size() && format[src] != ';')
        {
            char ch = format[src++];
            switch (ch)
            {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    // firstDigit is the number of placeholders before the first '0', and lastDigit
                    // the number up to and including the last '0'. In "#,##0.00" they are 3 and 6,
                    // with the point at 4.
                    if (firstDigit == 0x7FFFFFFF)
                        firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0)
                        decimalPos = digitCount;
                    break;
                case ',':
                    // Commas before the first placeholder or behind the point mean nothing. Commas
                    // together at one position are counted, since they may scale the number; a
                    // comma at a new position shows that the earlier one stood between digits, so
                    // it asks for grouping.
                    if (digitCount > 0 && decimalPos < 0)
                    {
                        if (thousandPos >= 0)
                        {
                            if (thousandPos == digitCount)
                            {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    // Skips the text up to the closing quote, so that '0' or '#' in it is not
                    // counted as a placeholder.
                    while (src < format.size() && format[src++] != ch)
                    {
                    }
                    break;
                case '\\':
                    if (src < format.size())
                        ++src;
                    break;
                case 'E':
                case 'e':
                    // An E is an exponent only with a '0' after it, or a sign and a '0'; otherwise
                    // it is plain text. The loop below starts by stepping over the sign or the
                    // first zero.
                    if ((src < format.size() && format[src] == '0') ||
                        (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') &&
                         format[src + 1] == '0'))
                    {
                        while (++src < format.size() && format[src] == '0')
                        {
                        }
                        scientific = true;
                    }
                    break;
                default:
                    if (IsPerMille(format, src - 1))
                    {
                        scaleAdjust += 3;
                        // One byte of the sign is already consumed and this skips the other two.
                        // In the writing pass the bytes simply pass through as text.
                        src += 2;
                    }
                    break;
            }
        }

        // Without a point, the point lies behind all placeholders.
        if (decimalPos < 0)
            decimalPos = digitCount;
        if (thousandPos >= 0)
        {
            // Commas right before the point divide by 1000 each: "0,," turns 1234567 into 1. A
            // comma anywhere else among the integer placeholders asks for grouping.
            if (thousandPos == decimalPos)
                scaleAdjust -= thousandCount * 3;
            else
                thousandSeps = true;
        }

        if (!number.digits.empty())
        {
            number.scale += scaleAdjust;
            // In scientific form each placeholder is one significant digit. Otherwise the integer
            // digits are kept along with one digit for each decimal placeholder: 1234.5 in
            // "#,##0.00" keeps up to 4 + 6 - 4 = 6.
            int position = scientific ? digitCount : number.scale + digitCount - decimalPos;
            RoundNumber(number, position);
            if (number.digits.empty())
            {
                // The value was not zero but rounds to it, so the zero section applies: 0.001 in
                // "0.0;-0.0;zero" prints "zero".
                std::size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section)
                {
                    section = zeroSection;
                    continue;
                }
            }
        }
        else
        {
            if (!number.floating)
                number.negative = false;
            number.scale = 0;
        }
        break;
    }

    // From here both are measured from the point: firstDigit is the least number of integer
    // digits, lastDigit minus the least number of decimals. "#,##0.00" gives 1 and -2.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos;
    int adjust;
    if (scientific)
    {
        // The placeholders before the point are filled with the leading digits, and the exponent
        // makes up the difference.
        digPos = decimalPos;
        adjust = 0;
    }
    else
    {
        // digPos is the place of the next digit: 1 for units, 0 for the first decimal, then
        // negative. adjust is how many integer digits there are beyond the placeholders, or, when
        // negative, how many placeholders stay without a digit. 1234.5 in "0.0" gives 4 and 3, 5
        // in "000" gives 3 and -2.
        digPos = number.scale > decimalPos ? number.scale : decimalPos;
        adjust = number.scale - decimalPos;
    }

    // Digit positions (counted from the decimal point) after which a group separator goes.
    std::vector<int> separators;
    if (thousandSeps)
    {
        // Counts the integer digits that will really be written, with padding zeros from '0'
        // included, so no separator is planned in front of the number. Seven digits give
        // separators at 3 and 6.
        int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
        for (int group = 3; numDigits > group; group += 3)
            separators.push_back(group);
    }
    auto maybeSeparator = [&](int position)
    {
        // Called just after a digit is written, when position - 1 integer digits remain. The list
        // is used from its end, the largest first: in 1234567 the commas follow the digits at
        // places 7 and 4.
        if (thousandSeps && position > 1 && !separators.empty() && position == separators.back() + 1)
        {
            out += ',';
            separators.pop_back();
        }
    };

    std::size_t start = out.size();
    // A separate negative section writes its own sign, so only section 0 gets one. Scale 0 is left
    // to the end of the method, where it is known whether anything was written.
    if (number.negative && section == 0 && number.scale != 0)
        out += '-';

    bool decimalWritten = false;
    std::size_t cur = 0;
    std::size_t src = section;
    while (src < format.size() && format[src] != ';')
    {
        char ch = format[src++];
        // Integer digits without a placeholder of their own go out before the first placeholder or
        // the point: 1234.5 in "0.0" writes "123" here and "4" for the '0'.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.'))
        {
            while (adjust > 0)
            {
                out += cur < number.digits.size() ? number.digits[cur++] : '0';
                maybeSeparator(digPos);
                --digPos;
                --adjust;
            }
        }
        switch (ch)
        {
            case '#':
            case '0':
            {
                char digit = '\0';
                if (adjust < 0)
                {
                    // No digit exists for this placeholder yet. It writes a zero only from the
                    // first '0' on, so 5 gives "005" in "000" but just "5" in "###".
                    ++adjust;
                    digit = digPos <= firstDigit ? '0' : '\0';
                }
                else
                {
                    // When the digits are used up, zeros go on only as far as the last '0'
                    // placeholder: 1.5 gives "1.50" in "0.00" and "1.5" in "0.##".
                    digit =
                        cur < number.digits.size() ? number.digits[cur++] : (digPos > lastDigit ? '0' : '\0');
                }
                if (digit != '\0')
                {
                    out += digit;
                    maybeSeparator(digPos);
                }
                --digPos;
                break;
            }
            case '.':
                // Only one point is written, and only after all integer places are done.
                if (digPos != 0 || decimalWritten)
                    break;
                // The point is left out when no decimals would follow it: 5 in "0.##" prints "5".
                if (lastDigit < 0 || (decimalPos < digitCount && cur < number.digits.size()))
                {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case '%':
                out += '%';
                break;
            // Commas had their effect in the first pass and are not text.
            case ',':
                break;
            case '\'':
            case '"':
                while (src < format.size() && format[src] != ch)
                    out += format[src++];
                if (src < format.size())
                    ++src;
                break;
            case '\\':
                if (src < format.size())
                    out += format[src++];
                break;
            case 'E':
            case 'e':
            {
                bool positiveSign = false;
                int zeros = 0;
                if (scientific)
                {
                    // Repeats the test of the first pass. An E that does not open an exponent is
                    // written as a plain letter, and a later one may still be the exponent.
                    if (src < format.size() && format[src] == '0')
                    {
                        ++zeros;
                    }
                    else if (src + 1 < format.size() && format[src] == '+' && format[src + 1] == '0')
                    {
                        positiveSign = true;
                    }
                    else if (src + 1 < format.size() && format[src] == '-' && format[src + 1] == '0')
                    {
                    }
                    else
                    {
                        out += ch;
                        break;
                    }
                    while (++src < format.size() && format[src] == '0')
                        ++zeros;
                    // Bounds the zero padding, however many zeros the format holds.
                    zeros = std::min(zeros, 10);
                    // The placeholders before the point take up that many digits: 1234 in
                    // "0.0E+00" has scale 4 and one such placeholder, so the exponent is 3 and the
                    // text is "1.2E+03".
                    int exponent = number.digits.empty() ? 0 : number.scale - decimalPos;
                    FormatExponent(out, exponent, ch, zeros, positiveSign);
                    // One exponent is written per number; a later E goes to the branch below.
                    scientific = false;
                }
                else
                {
                    out += ch;
                    if (src < format.size())
                    {
                        // The sign and zeros are copied as text here, or the zeros would be taken
                        // as digit placeholders and use up digits.
                        if (format[src] == '+' || format[src] == '-')
                            out += format[src++];
                        while (src < format.size() && format[src] == '0')
                            out += format[src++];
                    }
                }
                break;
            }
            default:
                out += ch;
                break;
        }
    }

    // The sign for scale 0, which covers values such as -0.5 and a negative zero. It is added only
    // when the section wrote something, so -0.4 in "#" gives empty text and not a lone minus.
    if (number.negative && section == 0 && number.scale == 0 && out.size() > start)
        out.insert(start, 1, '-');
}

bool FormatInteger(std::string& out, const Arg& arg, std::string_view format)
{
    bool isSigned = arg.kind == Arg::Kind::Signed;
    int precision;
    char fmt = ParseSpecifier(format, precision);
    if (precision == -2)
        return false;
    char upper = Upper(fmt);
    // These are written straight from the integer without going through a Number. The precision is
    // the least number of digits, so -42 with D5 gives "-00042".
    if ((upper == 'G' && precision < 1) || upper == 'D')
    {
        bool negative = isSigned && arg.integer < 0;
        uint64_t magnitude = isSigned ? Magnitude(arg.integer) : arg.unsignedInteger;
        if (negative)
            out += '-';
        AppendPadded(out, magnitude, std::max(precision, 1));
        return true;
    }
    if (upper == 'X')
    {
        uint64_t bits = isSigned ? static_cast<uint64_t>(arg.integer) : arg.unsignedInteger;
        // The cast to 64 bits extends the sign, so the value is cut to the argument's own width: a
        // one-byte -1 prints "FF", not sixteen F's. Eight bytes are left out because a shift by 64
        // is undefined.
        if (arg.bytes < 8)
            bits &= (uint64_t{1} << (arg.bytes * 8)) - 1;
        const char* alphabet = fmt == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        char buffer[16];
        int length = 0;
        // Fills the buffer from its end, lowest hex digit first. The test comes last so that zero
        // still writes one digit.
        do
        {
            buffer[15 - length++] = alphabet[bits & 0xF];
            bits >>= 4;
        } while (bits != 0);
        if (length < precision)
            out.append(static_cast<std::size_t>(precision - length), '0');
        out.append(buffer + 16 - length, buffer + 16);
        return true;
    }
    Number number = isSigned ? FromSigned(arg.integer) : FromUnsigned(arg.unsignedInteger, false);
    if (fmt == '\0')
    {
        CustomNumber(out, std::move(number), format);
        return true;
    }
    return StandardNumber(out, std::move(number), fmt, precision);
}

bool FormatFloating(std::string& out, double value, bool single, std::string_view format)
{
    // Neither NaN nor an infinity has decimal digits, so both are written as words whatever the
    // format, even one that would be refused for a finite value.
    if (std::isnan(value))
    {
        out += "NaN";
        return true;
    }
    if (std::isinf(value))
    {
        out += value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    int precision;
    char fmt = ParseSpecifier(format, precision);
    if (precision == -2)
        return false;
    if (fmt == '\0')
    {
        // Custom formats start from 15 significant digits (7 for a float), as the original.
        CustomNumber(out, Significant(value, single ? 7 : 15), format);
        return true;
    }
    switch (fmt)
    {
        case 'R':
        case 'r':
        case 'G':
        case 'g':
        {
            // R ignores its precision, and G without one or with 0 does the same. Both then write
            // the shortest digits that read back as the same value.
            bool shortest = Upper(fmt) == 'R' || precision <= 0;
            Number number = shortest ? Shortest(value, single) : Significant(value, precision);
            // The floor of 17 (9 for a float) keeps round values plain although they have few
            // digits: a double of 1e16 is written out, 1e17 becomes 1E+17.
            int maxDigits =
                shortest ? std::max(static_cast<int>(number.digits.size()), single ? 9 : 17) : precision;
            if (number.negative)
                out += '-';
            FormatGeneral(out, number, maxDigits, (fmt == 'G' || fmt == 'R') ? 'E' : 'e');
            return true;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n':
        case 'E':
        case 'e':
        case 'P':
        case 'p':
            // Starting from the exact digits means the value is rounded only once. Digits already
            // shortened could turn a value just below a half into a half and round it up.
            return StandardNumber(out, Exact(value), fmt, precision);
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Dates and time spans, from 100-nanosecond ticks.

constexpr int64_t TicksPerSecond = 10000000;
constexpr int64_t TicksPerDay = TicksPerSecond * 86400;

// num / den is the length of one count in seconds: 1500 at 1/1000 gives 15000000 ticks. Counts
// finer than a tick round down with `floor`, otherwise toward zero. Results beyond int64_t are
// held at its limits.
int64_t ToTicks(const Arg::Time& time, bool floor)
{
    constexpr auto Max = std::numeric_limits<int64_t>::max();
    constexpr auto Min = std::numeric_limits<int64_t>::min();
    if (time.isReal)
    {
        double ticks = time.realCount * static_cast<double>(time.num) * 1e7 / static_cast<double>(time.den);
        ticks = floor ? std::floor(ticks) : std::trunc(ticks);
        // Converting NaN or an out-of-range double to an integer is undefined, so these cases are
        // settled before the cast. 9.2e18 lies a little below the int64_t maximum.
        if (std::isnan(ticks))
            return 0;
        if (ticks >= 9.2e18)
            return Max;
        if (ticks <= -9.2e18)
            return Min;
        return static_cast<int64_t>(ticks);
    }
    // The product with TicksPerSecond can exceed 64 bits long before the divided result does.
    __int128 scaled = static_cast<__int128>(time.count) * time.num * TicksPerSecond;
    __int128 ticks = scaled / time.den;
    // Integer division cuts toward zero, so a negative value with a remainder needs one less to be
    // floored: -1 nanosecond gives -1 tick, not 0.
    if (floor && scaled % time.den != 0 && scaled < 0)
        --ticks;
    if (ticks > Max)
        return Max;
    if (ticks < Min)
        return Min;
    return static_cast<int64_t>(ticks);
}

// A time point split into calendar and clock fields, as the date format letters need them.
struct Civil
{
    int64_t year;
    unsigned month;
    unsigned day;
    unsigned weekday;  // 0 Sunday
    int64_t hour;
    int64_t minute;
    int64_t second;
    int64_t fraction;  // ticks within the second
};

// Ticks count from the start of 1970, the epoch of sys_days.
Civil ToCivil(int64_t ticks)
{
    int64_t days = ticks / TicksPerDay;
    int64_t rest = ticks % TicksPerDay;
    // Keeps the time of day from being negative before the epoch: tick -1 becomes day -1 with one
    // tick less than a full day, the last moment of 1969-12-31.
    if (rest < 0)
    {
        rest += TicksPerDay;
        --days;
    }
    // The whole range of int64_t ticks is about 10.7 million days, or 29000 years, each way, which
    // stays within the years std::chrono can hold.
    std::chrono::sys_days date{std::chrono::days{days}};
    std::chrono::year_month_day ymd{date};
    Civil civil{};
    civil.year = static_cast<int>(ymd.year());
    civil.month = static_cast<unsigned>(ymd.month());
    civil.day = static_cast<unsigned>(ymd.day());
    civil.weekday = std::chrono::weekday{date}.c_encoding();
    civil.hour = rest / (TicksPerSecond * 3600);
    civil.minute = rest / (TicksPerSecond * 60) % 60;
    civil.second = rest / TicksPerSecond % 60;
    civil.fraction = rest % TicksPerSecond;
    return civil;
}

// Indexed by Civil::weekday, with Sunday at 0. The short names are the first three letters, so
// each entry must have at least three.
constexpr const char* DayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
// Indexed by month - 1, as months count from 1.
constexpr const char* MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};

// Length of the run of one character, at least 1; "yyyy" gives 4. `at` must lie inside the format.
std::size_t RepeatCount(std::string_view format, std::size_t at)
{
    std::size_t end = at;
    while (end < format.size() && format[end] == format[at])
        ++end;
    return end - at;
}

// A quoted literal starting at `at` (the quote); appends it and returns its length, 0 when unclosed.
std::size_t QuotedLiteral(std::string& out, std::string_view format, std::size_t at)
{
    // The returned length includes both quotes, so 'GMT' gives 5. A backslash inside takes the
    // next character literally, even a quote. An unclosed text has already been appended in part
    // when 0 is returned.
    char quote = format[at];
    std::size_t i = at + 1;
    while (i < format.size())
    {
        char ch = format[i++];
        if (ch == quote)
            return i - at;
        if (ch == '\\')
        {
            if (i >= format.size())
                return 0;
            out += format[i++];
        }
        else
        {
            out += ch;
        }
    }
    return 0;
}

// The literal forms that custom date and time span formats share, at `at`: a quoted text, '%'
// before a single specifier (which `single` formats) and '\\' before a literal character. Returns
// how many format characters it used, 0 when the form is broken.
template <typename Single>
std::size_t SharedLiteral(std::string& out, std::string_view format, std::size_t at, Single&& single)
{
    switch (format[at])
    {
        case '\'':
        case '"':
            return QuotedLiteral(out, format, at);
        case '%':
            // A '%' needs a specifier behind it, and a second '%' is refused. As `single` gets
            // just one character, its call back into the caller's format code cannot go any
            // deeper.
            if (at + 1 >= format.size() || format[at + 1] == '%')
                return 0;
            return single(format.substr(at + 1, 1)) ? 2 : 0;
        default:  // '\\'
            if (at + 1 >= format.size())
                return 0;
            out += format[at + 1];
            return 2;
    }
}

bool CustomDate(std::string& out, const Civil& civil, std::string_view format);

// Maps a standard letter to the custom pattern that CustomDate then runs. An unknown letter gives
// an empty pattern, which FormatDate reports as a bad format.
std::string_view StandardDatePattern(char fmt)
{
    switch (fmt)
    {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            return "MMMM dd";
        case 'r':
        case 'R':
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            return {};
    }
}

bool FormatDate(std::string& out, int64_t ticks, std::string_view format)
{
    Civil civil = ToCivil(ticks);
    if (format.empty())
        format = "G";
    // A lone character is always read as a standard letter, so "d" is a whole date and "%d" is
    // just the day.
    if (format.size() == 1)
    {
        format = StandardDatePattern(format[0]);
        if (format.empty())
            return false;
    }
    // Formatted apart from the text before it: "F" may take back a '.' it wrote itself.
    std::string text;
    if (!CustomDate(text, civil, format))
        return false;
    out += text;
    return true;
}

// Each turn handles one run of a letter or one literal, and `count` says how many format
// characters it used. Characters without a meaning, such as '/' and ':', are copied.
bool CustomDate(std::string& out, const Civil& civil, std::string_view format)
{
    std::size_t i = 0;
    while (i < format.size())
    {
        char ch = format[i];
        std::size_t count = 1;
        switch (ch)
        {
            case 'g':
                count = RepeatCount(format, i);
                out += "A.D.";
                break;
            case 'h':
            {
                count = RepeatCount(format, i);
                // On the 12-hour clock both midnight and noon are 12.
                int64_t hour = civil.hour % 12;
                AppendPadded(out, static_cast<uint64_t>(hour == 0 ? 12 : hour), count <= 1 ? 1 : 2);
                break;
            }
            case 'H':
                count = RepeatCount(format, i);
                AppendPadded(out, static_cast<uint64_t>(civil.hour), count <= 1 ? 1 : 2);
                break;
            case 'm':
                count = RepeatCount(format, i);
                AppendPadded(out, static_cast<uint64_t>(civil.minute), count <= 1 ? 1 : 2);
                break;
            case 's':
                count = RepeatCount(format, i);
                AppendPadded(out, static_cast<uint64_t>(civil.second), count <= 1 ? 1 : 2);
                break;
            case 'f':
            case 'F':
            {
                count = RepeatCount(format, i);
                // A tick is the seventh decimal of a second, so there are no further digits to
                // give.
                if (count > 7)
                    return false;
                int64_t fraction = civil.fraction;
                // Cuts to the wanted digits without rounding, so a time never shows a later
                // moment: 1234567 ticks with "fff" give 123.
                for (std::size_t k = count; k < 7; ++k)
                    fraction /= 10;
                int digits = static_cast<int>(count);
                if (ch == 'f')
                {
                    AppendPadded(out, static_cast<uint64_t>(fraction), digits);
                }
                else if (fraction != 0)
                {
                    // 'F' drops trailing zeros and lowers the width with them, which keeps the
                    // leading ones: 0.05 seconds with "FFF" goes from 050 to "05". The fraction is
                    // not zero here, so the loop ends.
                    while (fraction % 10 == 0)
                    {
                        fraction /= 10;
                        --digits;
                    }
                    AppendPadded(out, static_cast<uint64_t>(fraction), digits);
                }
                else if (!out.empty() && out.back() == '.')
                {
                    // With no fraction to show, the point before it goes too: "ss.FFF" at 7
                    // seconds gives "07", not "07.".
                    out.pop_back();
                }
                break;
            }
            case 't':
                count = RepeatCount(format, i);
                out += civil.hour < 12 ? (count == 1 ? "A" : "AM") : (count == 1 ? "P" : "PM");
                break;
            case 'd':
                count = RepeatCount(format, i);
                // One or two letters give the number, three the short name, more the full name;
                // months below follow the same rule.
                if (count <= 2)
                    AppendPadded(out, civil.day, static_cast<int>(count));
                else if (count == 3)
                    out.append(DayNames[civil.weekday], 3);
                else
                    out += DayNames[civil.weekday];
                break;
            case 'M':
                count = RepeatCount(format, i);
                if (count <= 2)
                    AppendPadded(out, civil.month, static_cast<int>(count));
                else if (count == 3)
                    out.append(MonthNames[civil.month - 1], 3);
                else
                    out += MonthNames[civil.month - 1];
                break;
            case 'y':
            {
                count = RepeatCount(format, i);
                int64_t year = civil.year < 0 ? -civil.year : civil.year;
                // Up to two letters show only the last two digits: 2005 is "5" with "y" and "05"
                // with "yy". Longer runs are a least width, held to 20 digits so that a long run
                // of letters cannot pad without end.
                if (count <= 2)
                    AppendPadded(out, static_cast<uint64_t>(year % 100), static_cast<int>(count));
                else
                    AppendPadded(out, static_cast<uint64_t>(year),
                                 static_cast<int>(std::min<std::size_t>(count, 20)));
                break;
            }
            case 'z':
            case 'K':
                // The offset is not known for these values.
                return false;
            case '\'':
            case '"':
            case '%':
            case '\\':
                count = SharedLiteral(
                    out, format, i, [&](std::string_view single) { return CustomDate(out, civil, single); });
                if (count == 0)
                    return false;
                break;
            default:
                out += ch;
                break;
        }
        i += count;
    }
    return true;
}

// Works on the magnitude and writes no sign. Unlike dates, hours, minutes and seconds take at most
// two letters, and any character that is not a specifier must be quoted or escaped.
bool CustomSpan(std::string& out, int64_t ticks, std::string_view format)
{
    uint64_t magnitude = Magnitude(ticks);
    uint64_t days = magnitude / TicksPerDay;
    uint64_t time = magnitude % TicksPerDay;
    uint64_t hours = time / (TicksPerSecond * 3600);
    uint64_t minutes = time / (TicksPerSecond * 60) % 60;
    uint64_t seconds = time / TicksPerSecond % 60;
    uint64_t fraction = time % TicksPerSecond;
    std::size_t i = 0;
    while (i < format.size())
    {
        char ch = format[i];
        std::size_t count = 1;
        switch (ch)
        {
            case 'h':
            case 'm':
            case 's':
                count = RepeatCount(format, i);
                if (count > 2)
                    return false;
                AppendPadded(out, ch == 'h' ? hours : (ch == 'm' ? minutes : seconds),
                             static_cast<int>(count));
                break;
            case 'd':
                count = RepeatCount(format, i);
                // Eight digits hold the days of the longest span that fits in the ticks, about
                // 10.7 million.
                if (count > 8)
                    return false;
                AppendPadded(out, days, static_cast<int>(count));
                break;
            case 'f':
            case 'F':
            {
                count = RepeatCount(format, i);
                if (count > 7)
                    return false;
                uint64_t value = fraction;
                // Cut and trimmed as for dates. A zero fraction with 'F' writes nothing, and the
                // text before it stays as it is.
                for (std::size_t k = count; k < 7; ++k)
                    value /= 10;
                int digits = static_cast<int>(count);
                if (ch == 'f')
                {
                    AppendPadded(out, value, digits);
                }
                else if (value != 0)
                {
                    while (value % 10 == 0)
                    {
                        value /= 10;
                        --digits;
                    }
                    AppendPadded(out, value, digits);
                }
                break;
            }
            case '\'':
            case '"':
            case '%':
            case '\\':
                count = SharedLiteral(
                    out, format, i, [&](std::string_view single) { return CustomSpan(out, ticks, single); });
                if (count == 0)
                    return false;
                break;
            default:
                // Time span formats take no unquoted literals.
                return false;
        }
        i += count;
    }
    return true;
}

bool FormatSpan(std::string& out, int64_t ticks, std::string_view format)
{
    // Longer formats are custom; a single character must be one of the standard letters below, and
    // an empty format means 'c'. For 1 day, 2:03:04.5, 'c' gives "1.02:03:04.5000000", 'g' gives
    // "1:2:03:04.5" and 'G' gives "1:02:03:04.5000000".
    if (format.size() > 1)
        return CustomSpan(out, ticks, format);
    char fmt = format.empty() ? 'c' : format[0];
    if (fmt != 'c' && fmt != 't' && fmt != 'T' && fmt != 'g' && fmt != 'G')
        return false;  // a single custom specifier needs '%'
    uint64_t magnitude = Magnitude(ticks);
    uint64_t days = magnitude / TicksPerDay;
    uint64_t time = magnitude % TicksPerDay;
    uint64_t fraction = time % TicksPerSecond;
    if (ticks < 0)
        out += '-';
    if (fmt == 'g' || fmt == 'G')
    {
        if (days != 0 || fmt == 'G')
        {
            AppendPadded(out, days, 1);
            out += ':';
        }
        AppendPadded(out, time / (TicksPerSecond * 3600), fmt == 'G' ? 2 : 1);
    }
    else
    {
        if (days != 0)
        {
            AppendPadded(out, days, 1);
            out += '.';
        }
        AppendPadded(out, time / (TicksPerSecond * 3600), 2);
    }
    out += ':';
    AppendPadded(out, time / (TicksPerSecond * 60) % 60, 2);
    out += ':';
    AppendPadded(out, time / TicksPerSecond % 60, 2);
    // 'G' always shows seven decimals, the others only when there is a fraction. The
    // zero-stripping loop for 'g' therefore never meets a zero fraction, on which it would not
    // end.
    if (fmt == 'G' || fraction != 0)
    {
        out += '.';
        int digits = 7;
        if (fmt == 'g')
        {
            while (fraction % 10 == 0)
            {
                fraction /= 10;
                --digits;
            }
        }
        AppendPadded(out, fraction, digits);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------

bool FormatArgument(std::string& out, const Arg& arg, std::string_view format)
{
    // A null value gives empty text and is no failure. Null, Bool, Char and Text ignore the item
    // format, so none of them can make an item fail.
    switch (arg.kind)
    {
        case Arg::Kind::Null:
            return true;
        case Arg::Kind::Bool:
            out += arg.boolean ? "True" : "False";
            return true;
        case Arg::Kind::Signed:
        case Arg::Kind::Unsigned:
            return FormatInteger(out, arg, format);
        case Arg::Kind::Single:
            return FormatFloating(out, arg.single, true, format);
        case Arg::Kind::Double:
            return FormatFloating(out, arg.real, false, format);
        case Arg::Kind::Char:
            Utf16::AppendUtf8(out, arg.character);
            return true;
        case Arg::Kind::Text:
            out += arg.text;
            return true;
        case Arg::Kind::TimePoint:
            // Time points are floored, so moments before 1970 also fall into the tick they belong
            // to. Durations below are cut toward zero, which treats both signs alike.
            return FormatDate(out, ToTicks(arg.time, true), format);
        case Arg::Kind::Duration:
            return FormatSpan(out, ToTicks(arg.time, false), format);
        case Arg::Kind::Custom:
            out += arg.custom.print(arg.custom.value, format);
            return true;
    }
    return false;
}

void Report(std::string_view pattern, std::size_t position, std::string_view reason)
{
    std::string message = "Format: ";
    message += reason;
    message += " at ";
    message += std::to_string(position);
    message += " in \"";
    message += Utf16::Cut(pattern, 300);
    message += '"';
    Engine::Log::Error(message);
}

// Leaves pos behind the digits on success. The limit is tested after each digit, so with the
// limits used here the int cannot overflow however long the run is.
bool ParseNumber(std::string_view pattern, std::size_t& pos, int limit, int& value)
{
    if (pos >= pattern.size() || !IsDigit(pattern[pos]))
        return false;
    value = 0;
    while (pos < pattern.size() && IsDigit(pattern[pos]))
    {
        value = value * 10 + (pattern[pos++] - '0');
        if (value > limit)
            return false;
    }
    return true;
}

void SkipSpaces(std::string_view pattern, std::size_t& pos)
{
    while (pos < pattern.size() && pattern[pos] == ' ')
        ++pos;
}
}  // namespace

namespace FormatDetail
{
// Copies the text between braces and handles one item, {index[,width][:format]}, per turn. The
// first fault ends the work, and the result then carries its kind, position and reason in place of
// text.
FormatResult TryFormatArgs(std::string_view pattern, const Arg* args, std::size_t count)
{
    FormatResult result;
    // Clears the partial text and moves the result out, so each call must be returned at once;
    // nothing may use `result` or `out` afterwards.
    auto fail = [&](FormatFault fault, std::size_t position, const char* reason)
    {
        result.Text.clear();
        result.Fault = fault;
        result.Position = position;
        result.Reason = reason;
        return std::move(result);
    };
    // What the pattern may add to its inputs: padding and repeated arguments are bounded by this.
    std::size_t limit = MaxFormatExpansion + pattern.size();
    // Each text argument is allowed for once, so a long text passes when used once, while repeated
    // uses draw on the fixed allowance.
    for (std::size_t i = 0; i < count; ++i)
    {
        if (args[i].kind == Arg::Kind::Text)
            limit += args[i].text.size();
    }

    std::string& out = result.Text;
    out.reserve(std::min(pattern.size() + count * 8, limit));
    std::size_t pos = 0;
    while (pos < pattern.size())
    {
        std::size_t brace = pattern.find_first_of("{}", pos);
        if (brace == std::string_view::npos)
        {
            out.append(pattern.substr(pos));
            break;
        }
        out.append(pattern.substr(pos, brace - pos));
        pos = brace;
        char ch = pattern[pos];
        // A doubled brace stands for one literal brace.
        if (pos + 1 < pattern.size() && pattern[pos + 1] == ch)
        {
            out += ch;
            pos += 2;
            continue;
        }
        if (ch == '}')
            return fail(FormatFault::BadPattern, pos, "unexpected '}'");

        // Faults in an item are reported at its opening brace, not where parsing stopped.
        std::size_t itemStart = pos++;
        int index = 0;
        if (!ParseNumber(pattern, pos, MaxWidth, index))
            return fail(FormatFault::BadPattern, itemStart, "bad argument index");
        SkipSpaces(pattern, pos);
        int width = 0;
        bool leftAlign = false;
        if (pos < pattern.size() && pattern[pos] == ',')
        {
            ++pos;
            SkipSpaces(pattern, pos);
            if (pos < pattern.size() && pattern[pos] == '-')
            {
                leftAlign = true;
                ++pos;
            }
            if (!ParseNumber(pattern, pos, MaxWidth, width))
                return fail(FormatFault::BadPattern, itemStart, "bad alignment");
            SkipSpaces(pattern, pos);
        }
        std::string_view itemFormat;
        if (pos < pattern.size() && pattern[pos] == ':')
        {
            std::size_t formatStart = ++pos;
            // An item format cannot contain braces: an opening one stops the scan and makes the
            // item count as unclosed.
            while (pos < pattern.size() && pattern[pos] != '}' && pattern[pos] != '{')
                ++pos;
            if (pos >= pattern.size() || pattern[pos] != '}')
                return fail(FormatFault::BadPattern, itemStart, "unclosed format item");
            itemFormat = pattern.substr(formatStart, pos - formatStart);
        }
        if (pos >= pattern.size() || pattern[pos] != '}')
            return fail(FormatFault::BadPattern, itemStart, "unclosed format item");
        ++pos;
        // Tested only after the item has been read to its end, so a malformed item is reported as
        // a bad pattern even when its index is also too large.
        if (static_cast<std::size_t>(index) >= count)
            return fail(FormatFault::MissingArgument, itemStart, "argument index out of range");

        // Marks where this item's text begins, so that its length can be measured and padding put
        // in front of it.
        std::size_t valueStart = out.size();
        if (!FormatArgument(out, args[index], itemFormat))
            return fail(FormatFault::BadItemFormat, itemStart, "format not valid for the argument");
        if (width > 0)
        {
            auto length = Utf16::Length(std::string_view(out).substr(valueStart));
            if (length < static_cast<std::size_t>(width))
            {
                std::size_t padding = static_cast<std::size_t>(width) - length;
                // Checked before the padding is added, since a width may be as large as 999999 and
                // many items could ask for it.
                if (out.size() + padding > limit)
                    return fail(FormatFault::TooLong, itemStart, "output too long");
                // Padding goes behind the value for a negative width and in front otherwise: 42 is
                // "42   " with {0,-5} and "   42" with {0,5}.
                if (leftAlign)
                    out.append(padding, ' ');
                else
                    out.insert(valueStart, padding, ' ');
            }
        }
        // Testing after each item stops a pattern that repeats a long argument early, before the
        // text grows much past the limit.
        if (out.size() > limit)
            return fail(FormatFault::TooLong, itemStart, "output too long");
    }
    // Covers the literal text copied after the last item.
    if (out.size() > limit)
        return fail(FormatFault::TooLong, pattern.size(), "output too long");
    return result;
}

// On a fault, logs it and returns the pattern unformatted, so the caller still has something to
// show.
std::string FormatArgs(std::string_view pattern, const Arg* args, std::size_t count)
{
    FormatResult result = TryFormatArgs(pattern, args, count);
    if (!result)
    {
        Report(pattern, result.Position, result.Reason);
        return std::string(pattern);
    }
    return std::move(result.Text);
}

std::string FormatOne(const Arg& arg, std::string_view format)
{
    std::string out;
    if (FormatArgument(out, arg, format))
        return out;
    std::string message = "Format: format \"";
    message += Utf16::Cut(format, 100);
    message += "\" not valid for the value";
    Engine::Log::Error(message);
    // The refused format may have left partial text. The second try uses an empty format, which
    // every kind accepts.
    out.clear();
    FormatArgument(out, arg, {});
    return out;
}
}  // namespace FormatDetail

#include "net/json/Decimal.h"

#include <charconv>

namespace SimpleJson
{
namespace
{
using U128 = unsigned __int128;

constexpr U128 MantissaLimit = static_cast<U128>(1) << 96;

bool IsWhite(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

Decimal Decimal::Zero(uint8_t scale)
{
    Decimal value;
    value._scale = scale > MaxScale ? MaxScale : scale;
    return value;
}

Decimal Decimal::FromInt64(int64_t value)
{
    Decimal result;
    result._negative = value < 0;
    result._lo = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return result;
}

Decimal Decimal::FromUInt64(uint64_t value)
{
    Decimal result;
    result._lo = value;
    return result;
}

bool Decimal::FromParts(U128 mantissa, uint8_t scale, bool negative, Decimal& result)
{
    if (mantissa >= MantissaLimit || scale > MaxScale)
    {
        return false;
    }
    result._lo = static_cast<uint64_t>(mantissa);
    result._hi = static_cast<uint32_t>(mantissa >> 64);
    result._scale = scale;
    result._negative = negative;
    return true;
}

bool Decimal::TryParse(std::string_view text, Decimal& result)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsWhite(text[begin]))
    {
        ++begin;
    }
    while (end > begin && (IsWhite(text[end - 1]) || text[end - 1] == '\0'))
    {
        --end;
    }
    size_t i = begin;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    // Significant digits go into the mantissa while it has room; the rest only move the point.
    U128 mantissa = 0;
    int digitsKept = 0;
    long long exponent = 0;  // value = mantissa * 10^exponent
    bool anyDigit = false;
    bool roundUp = false;
    bool dropped = false;
    auto take = [&](char c, bool fraction)
    {
        anyDigit = true;
        const int digit = c - '0';
        if (mantissa == 0 && digit == 0)
        {
            if (fraction)
            {
                --exponent;
            }
            return;
        }
        if (digitsKept < 29 && mantissa * 10 + static_cast<U128>(digit) < MantissaLimit)
        {
            mantissa = mantissa * 10 + static_cast<U128>(digit);
            ++digitsKept;
            if (fraction)
            {
                --exponent;
            }
            return;
        }
        if (!dropped)
        {
            roundUp = digit >= 5;
            dropped = true;
        }
        if (!fraction)
        {
            ++exponent;
        }
    };
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        take(text[i], false);
    }
    if (i < end && text[i] == '.')
    {
        ++i;
        for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i)
        {
            take(text[i], true);
        }
    }
    if (!anyDigit)
    {
        return false;
    }
    if (i < end && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        bool expNegative = false;
        if (i < end && (text[i] == '+' || text[i] == '-'))
        {
            expNegative = text[i] == '-';
            ++i;
        }
        if (i >= end || text[i] < '0' || text[i] > '9')
        {
            return false;
        }
        long long e = 0;
        for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i)
        {
            if (e < 100000)
            {
                e = e * 10 + (text[i] - '0');
            }
        }
        exponent += expNegative ? -e : e;
    }
    if (i != end)
    {
        return false;
    }
    if (roundUp)
    {
        ++mantissa;
        if (mantissa >= MantissaLimit)
        {
            mantissa /= 10;
            ++exponent;
        }
    }
    if (mantissa == 0)
    {
        long long scale = exponent < 0 ? -exponent : 0;
        result = Zero(static_cast<uint8_t>(scale > MaxScale ? MaxScale : scale));
        return true;
    }
    while (exponent > 0)
    {
        if (mantissa * 10 >= MantissaLimit)
        {
            return false;
        }
        mantissa *= 10;
        --exponent;
    }
    while (exponent < -static_cast<long long>(MaxScale))
    {
        // Too many decimal places: round the last one away.
        const int last = static_cast<int>(mantissa % 10);
        mantissa /= 10;
        if (last >= 5)
        {
            ++mantissa;
        }
        ++exponent;
        if (mantissa == 0)
        {
            result = Zero(MaxScale);
            result._negative = false;
            return true;
        }
    }
    return FromParts(mantissa, static_cast<uint8_t>(-exponent), negative, result);
}

void Decimal::AppendTo(std::string& out) const
{
    char digits[40];
    U128 value = Mantissa();
    int count = 0;
    do
    {
        digits[count++] = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    while (count <= _scale)
    {
        digits[count++] = '0';
    }
    if (_negative && !IsZero())
    {
        out.push_back('-');
    }
    for (int i = count - 1; i >= 0; --i)
    {
        if (i == _scale - 1)
        {
            out.push_back('.');
        }
        out.push_back(digits[i]);
    }
}

std::string Decimal::ToString() const
{
    std::string text;
    AppendTo(text);
    return text;
}

double Decimal::ToDouble() const
{
    const std::string text = ToString();
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool operator==(const Decimal& a, const Decimal& b)
{
    if (a.IsZero() && b.IsZero())
    {
        return true;
    }
    if (a._negative != b._negative)
    {
        return false;
    }
    // Bring both to the larger scale; 28 digits of scale times a 96-bit mantissa fits 128 bits
    // only partly, so compare by dividing instead when scaling would overflow.
    U128 ma = a.Mantissa();
    U128 mb = b.Mantissa();
    int sa = a._scale;
    int sb = b._scale;
    while (sa > sb)
    {
        if (ma % 10 != 0)
        {
            return false;
        }
        ma /= 10;
        --sa;
    }
    while (sb > sa)
    {
        if (mb % 10 != 0)
        {
            return false;
        }
        mb /= 10;
        --sb;
    }
    return ma == mb;
}
}  // namespace SimpleJson

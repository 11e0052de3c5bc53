#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace SimpleJson
{
// A base-10 number of up to 28-29 significant digits with a kept scale (the count of digits
// after the point), so "1.50" reads back as "1.50" and zero with one decimal place as "0.0".
// Only what the JSON model needs: parsing, text, comparison and conversion to double.
class Decimal
{
public:
    static constexpr uint8_t MaxScale = 28;

    Decimal() = default;
    // 0 with the given count of decimal places.
    static Decimal Zero(uint8_t scale);
    static Decimal FromInt64(int64_t value);
    static Decimal FromUInt64(uint64_t value);
    // mantissa must stay below 2^96 and scale at most MaxScale; false otherwise.
    static bool FromParts(unsigned __int128 mantissa, uint8_t scale, bool negative, Decimal& result);

    // Invariant form: optional white space, sign, digits with an optional point, an optional
    // exponent, optional white space. False on anything else or a value out of range.
    static bool TryParse(std::string_view text, Decimal& result);

    std::string ToString() const;
    void AppendTo(std::string& out) const;
    double ToDouble() const;

    unsigned __int128 Mantissa() const { return (static_cast<unsigned __int128>(_hi) << 64) | _lo; }
    uint8_t Scale() const { return _scale; }
    bool IsNegative() const { return _negative; }
    bool IsZero() const { return _lo == 0 && _hi == 0; }

    // Numeric comparison: 1.0 equals 1.00.
    friend bool operator==(const Decimal& a, const Decimal& b);
    friend bool operator!=(const Decimal& a, const Decimal& b) { return !(a == b); }

private:
    uint64_t _lo = 0;
    uint32_t _hi = 0;
    uint8_t _scale = 0;
    bool _negative = false;
};
}  // namespace SimpleJson

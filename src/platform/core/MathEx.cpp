#include "platform/core/MathEx.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double Power10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Above this every double is an integer already, and scaling would lose it.
constexpr double RoundLimit = 1e16;

template <typename RoundFn>
double RoundDigits(double value, int32_t digits, RoundFn round)
{
    digits = std::clamp(digits, 0, 15);
    if (!(std::fabs(value) < RoundLimit))
        return value;
    double power = Power10[digits];
    return round(value * power) / power;
}
}  // namespace

namespace MathEx
{
double Round(double value)
{
    double rounded = std::round(value);  // ties away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5)
        rounded = 2.0 * std::round(value / 2.0);
    return rounded;
}

double Round(double value, int32_t digits)
{
    return RoundDigits(value, digits, [](double v) { return Round(v); });
}

double RoundAwayFromZero(double value)
{
    return std::round(value);
}

double RoundAwayFromZero(double value, int32_t digits)
{
    return RoundDigits(value, digits, [](double v) { return std::round(v); });
}

int32_t ToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483649.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int64_t ToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    if (value < -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

int32_t RoundToInt(double value)
{
    return ToInt32(Round(value));
}
int32_t CeilToInt(double value)
{
    return ToInt32(std::ceil(value));
}
int32_t FloorToInt(double value)
{
    return ToInt32(std::floor(value));
}

bool Approximately(float a, float b)
{
    constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
}  // namespace MathEx

#pragma once

#include <cstdint>
#include <type_traits>

// Rounding and conversions with the results the client's numbers are defined by: banker's rounding
// where the original rounds, and float-to-int conversions that never hit undefined behaviour.
namespace MathEx
{
// Nearest integer, a tie to the even one (2.5 -> 2, 3.5 -> 4).
double Round(double value);
// To `digits` decimals (clamped to 0..15), a tie to even; values of 1e16 and more are returned as is.
double Round(double value, int32_t digits);

// Nearest integer, a tie away from zero (2.5 -> 3, -2.5 -> -3).
double RoundAwayFromZero(double value);
double RoundAwayFromZero(double value, int32_t digits);

// Truncates toward zero; saturates at the type's limits; NaN gives 0.
int32_t ToInt32(double value);
int64_t ToInt64(double value);

// Banker's rounding, then ToInt32 (float arguments widen exactly).
int32_t RoundToInt(double value);
int32_t CeilToInt(double value);
int32_t FloorToInt(double value);

// Equal within a relative 1e-6, or within 8 times the smallest positive float near zero (the
// engine's float epsilon).
bool Approximately(float a, float b);

// Within [min, max]: below min gives min, above max gives max.
template <typename T, typename U, typename V>
constexpr std::common_type_t<T, U, V> Clamp(T value, U min, V max)
{
    using R = std::common_type_t<T, U, V>;
    if (static_cast<R>(value) < static_cast<R>(min))
        return static_cast<R>(min);
    if (static_cast<R>(value) > static_cast<R>(max))
        return static_cast<R>(max);
    return static_cast<R>(value);
}

constexpr float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// From a to b with t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}
}  // namespace MathEx

#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/DateTime.h"

namespace Utils
{
// Small pure utilities shared by the game code and the static dictionary.
class Helper
{
public:
    // A 32-bit hash of the text's UTF-16 code units that is the same in every process and on
    // every platform: the dictionary file keys its sectors by it, so writer and reader agree.
    // The UTF-8 form converts to UTF-16 first (invalid sequences count as U+FFFD).
    static int32_t GetDeterministicHashCode(std::string_view text);
    static int32_t GetDeterministicHashCode(std::u16string_view units);

    // Unix time. The kind of a date-time is ignored: a local value gives the seconds of its wall
    // clock read as UTC, so only differences of local values mean anything.
    static const DateTime& UnixStartDate();
    // Whole seconds, truncated toward zero.
    static int64_t DateTimeToUnixTime(const DateTime& date);
    static double DateTimeToPreciseUnixTime(const DateTime& date);
    // UTC; the maximum date-time (UTC) when out of range.
    static DateTime UnixTimeToServer(double seconds);
    static DateTime UnixTimeToServer(int64_t seconds)
    {
        return UnixTimeToServer(static_cast<double>(seconds));
    }
    // The UTC date converted to local time; the maximum (local) when out of range.
    static DateTime UnixTimeToLocal(double seconds);
    static DateTime UnixTimeToLocal(int64_t seconds) { return UnixTimeToLocal(static_cast<double>(seconds)); }
    // The UTC wall clock marked local, without a shift; the maximum (local) when out of range.
    static DateTime UnixTimeAsLocal(double seconds);
    static DateTime UnixTimeAsLocal(int64_t seconds) { return UnixTimeAsLocal(static_cast<double>(seconds)); }
    // As UnixTimeAsLocal; the plain maximum (unspecified) when out of range.
    static DateTime SafeUnixTimeAsLocal(double seconds);
    static DateTime SafeUnixTimeAsLocal(int64_t seconds)
    {
        return SafeUnixTimeAsLocal(static_cast<double>(seconds));
    }

    // Smallest positive normal and denormal floats; Epsilon is the denormal one unless the
    // processor flushes denormals to zero.
    static constexpr float FloatMinNormal = 1.17549435e-38f;
    static constexpr float FloatMinDenormal = 1.401298e-45f;
    static bool IsFlushToZeroEnabled();
    static float Epsilon();

    static int32_t Clamp(int32_t value, int32_t min, int32_t max);
    // A NaN value is returned as it is.
    static double Clamp(double value, double min, double max);
    static double Clamp01(double value);
    // Rounded to 5 decimals (halves away from zero), then truncated toward zero, so float noise
    // goes first: 2.9999999 gives 3, 2.99999 gives 2. Saturates at the 64-bit range; NaN gives 0.
    static int64_t ToLong(double value);
    // From a to b, t clamped to [0, 1].
    static int64_t Lerp(int64_t a, int64_t b, double t);
    static bool Approximately(float a, float b);
    static bool Approximately(double a, double b);

    // Every bit of the flag is set in the value; a flag of 0 is always contained.
    template <typename E>
    requires std::is_enum_v<E>
    static bool HasFlag(E value, E flag)
    {
        return HasFlag(static_cast<int64_t>(value), static_cast<int64_t>(flag));
    }
    static bool HasFlag(int64_t value, int64_t flag) { return (flag & ~value) == 0; }
    static bool HasFlag(int32_t value, int32_t flag) { return (flag & ~value) == 0; }

    // The first index of an element equal to the value, or -1 (also for a missing array).
    template <typename T, typename U>
    static int32_t IndexOf(std::span<const T> array, const U& value)
    {
        for (size_t i = 0; i < array.size(); ++i)
        {
            if (array[i] == value)
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    template <typename T, typename U>
    static int32_t IndexOf(const std::vector<T>* array, const U& value)
    {
        return array ? IndexOf(std::span<const T>(*array), value) : -1;
    }
    template <typename T, typename U>
    static int32_t IndexOf(const std::vector<T>& array, const U& value)
    {
        return IndexOf(std::span<const T>(array), value);
    }
    template <typename T, typename U>
    static bool Contains(const std::vector<T>* array, const U& value)
    {
        return IndexOf(array, value) != -1;
    }
    template <typename T, typename U>
    static bool Contains(const std::vector<T>& array, const U& value)
    {
        return IndexOf(array, value) != -1;
    }
    // With a comparer; an empty one means plain equality.
    template <typename T>
    static int32_t IndexOf(const std::vector<T>& list, const T& value,
                           const std::function<bool(const T&, const T&)>& comparer)
    {
        for (size_t i = 0; i < list.size(); ++i)
        {
            if (comparer ? comparer(list[i], value) : list[i] == value)
                return static_cast<int32_t>(i);
        }
        return -1;
    }
};
}  // namespace Utils

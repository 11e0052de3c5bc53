#include "app/UtilsHelper.h"

#include <cmath>
#include <string>

#include "platform/core/MathEx.h"
#include "platform/core/Utf16.h"

namespace Utils
{
int32_t Helper::GetDeterministicHashCode(std::string_view text)
{
    return GetDeterministicHashCode(std::u16string_view(Utf16::FromUtf8(text)));
}

int32_t Helper::GetDeterministicHashCode(std::u16string_view units)
{
    // Unsigned arithmetic: the hash wraps at 32 bits by definition.
    uint32_t first = 352654597u;
    uint32_t second = first;
    for (size_t i = 0; i < units.size(); i += 2)
    {
        first = (first * 33u) ^ static_cast<uint16_t>(units[i]);
        if (i == units.size() - 1)
            break;
        second = (second * 33u) ^ static_cast<uint16_t>(units[i + 1]);
    }
    return static_cast<int32_t>(first + second * 1566083941u);
}
}  // namespace Utils

namespace Utils
{
namespace
{
bool FlushesToZero()
{
    // Read at run time: a compiler would fold the comparison.
    volatile float denormal = Helper::FloatMinDenormal;
    return denormal == 0.0f;
}
}  // namespace

const DateTime& Helper::UnixStartDate()
{
    static const DateTime start = DateTime::FromTicks(DateTime::UnixEpochTicks, DateTimeKind::Utc).value();
    return start;
}

int64_t Helper::DateTimeToUnixTime(const DateTime& date)
{
    return (date.Ticks() - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
}

double Helper::DateTimeToPreciseUnixTime(const DateTime& date)
{
    return static_cast<double>(date.Ticks() - DateTime::UnixEpochTicks) /
           static_cast<double>(DateTime::TicksPerSecond);
}

DateTime Helper::UnixTimeToServer(double seconds)
{
    return UnixStartDate().AddSeconds(seconds).value_or(DateTime::MaxValue(DateTimeKind::Utc));
}

DateTime Helper::UnixTimeToLocal(double seconds)
{
    const auto server = UnixStartDate().AddSeconds(seconds);
    if (!server)
        return DateTime::MaxValue(DateTimeKind::Local);
    return server->ToLocalTime();
}

DateTime Helper::UnixTimeAsLocal(double seconds)
{
    return UnixStartDate()
        .WithKind(DateTimeKind::Local)
        .AddSeconds(seconds)
        .value_or(DateTime::MaxValue(DateTimeKind::Local));
}

DateTime Helper::SafeUnixTimeAsLocal(double seconds)
{
    return UnixStartDate().WithKind(DateTimeKind::Local).AddSeconds(seconds).value_or(DateTime::MaxValue());
}

bool Helper::IsFlushToZeroEnabled()
{
    static const bool enabled = FlushesToZero();
    return enabled;
}

float Helper::Epsilon()
{
    return IsFlushToZeroEnabled() ? FloatMinNormal : FloatMinDenormal;
}

int32_t Helper::Clamp(int32_t value, int32_t min, int32_t max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

double Helper::Clamp(double value, double min, double max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

double Helper::Clamp01(double value)
{
    if (value < 0)
        return 0;
    if (value > 1)
        return 1;
    return value;
}

int64_t Helper::ToLong(double value)
{
    return MathEx::ToInt64(MathEx::RoundAwayFromZero(value, 5));
}

int64_t Helper::Lerp(int64_t a, int64_t b, double t)
{
    // The difference wraps like the 64-bit subtraction it is.
    const auto difference = static_cast<int64_t>(static_cast<uint64_t>(b) - static_cast<uint64_t>(a));
    return ToLong(Clamp01(t) * static_cast<double>(difference) + static_cast<double>(a));
}

bool Helper::Approximately(float a, float b)
{
    return std::fabs(b - a) < std::fmax(0.000001f * std::fmax(std::fabs(a), std::fabs(b)), Epsilon() * 8);
}

bool Helper::Approximately(double a, double b)
{
    return std::fabs(b - a) <
           std::fmax(0.000001 * std::fmax(std::fabs(a), std::fabs(b)), static_cast<double>(Epsilon()) * 8);
}
}  // namespace Utils

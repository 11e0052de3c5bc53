/*
 * Turns a tick count into calendar fields and back through std::chrono, whose day count starts at
 * 1970 while the ticks start at year 1; EpochDays bridges the two. Factories and additions answer
 * with nothing when the result is out of range, while clock readings and zone shifts are clamped
 * to it. Because ticks are kept from going negative, plain division and remainder split them into
 * day and time of day.
 */
#include "app/DateTime.h"

#include <chrono>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/engine/Time.h"

namespace
{
using TickDuration = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t EpochDays = DateTime::UnixEpochTicks / DateTime::TicksPerDay;

std::chrono::year_month_day Civil(int64_t ticks)
{
    // Ticks 0 give 0 - 719162 days, which is 0001-01-01; 621355968000000000 ticks give day 0,
    // which is 1970-01-01.
    const int64_t days = ticks / DateTime::TicksPerDay - EpochDays;
    return std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(days)));
}

int64_t TimeOfDay(int64_t ticks)
{
    return ticks % DateTime::TicksPerDay;
}

int64_t Clamp(int64_t ticks)
{
    return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

int64_t OffsetTicks()
{
    return Engine::Time::UtcOffset().count() * DateTime::TicksPerSecond;
}
}  // namespace

std::optional<DateTime> DateTime::FromTicks(int64_t ticks, DateTimeKind kind)
{
    if (ticks < 0 || ticks > MaxTicks)
        return std::nullopt;
    return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::Make(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                       int32_t second, int32_t millisecond, DateTimeKind kind)
{
    if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // The sign tests are needed because the casts above turn negative numbers into large unsigned
    // ones. ok() knows month lengths and leap years: 29 February passes for 2024 and fails for
    // 2023.
    if (month < 1 || day < 1 || !date.ok())
        return std::nullopt;
    const int64_t days = std::chrono::sys_days(date).time_since_epoch().count() + EpochDays;
    // The LL factors make the sum 64-bit: 01:02:03 becomes (1 * 60 + 2) * 60 + 3 = 3723 seconds
    // before it is scaled to ticks.
    const int64_t ticks = days * TicksPerDay + ((hour * 60LL + minute) * 60LL + second) * TicksPerSecond +
                          millisecond * TicksPerMillisecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::UtcNow()
{
    const auto since =
        std::chrono::duration_cast<TickDuration>(Engine::Time::UtcNow().time_since_epoch()).count();
    return DateTime(Clamp(since + UnixEpochTicks), DateTimeKind::Utc);
}

DateTime DateTime::Now()
{
    return UtcNow().ToLocalTime();
}

int32_t DateTime::Year() const
{
    return static_cast<int32_t>(Civil(_ticks).year());
}

int32_t DateTime::Month() const
{
    return static_cast<int32_t>(static_cast<unsigned>(Civil(_ticks).month()));
}

int32_t DateTime::Day() const
{
    return static_cast<int32_t>(static_cast<unsigned>(Civil(_ticks).day()));
}

int32_t DateTime::Hour() const
{
    return static_cast<int32_t>(TimeOfDay(_ticks) / (3600 * TicksPerSecond));
}

int32_t DateTime::Minute() const
{
    // 13:45 is minute 825 of the day, and 825 % 60 leaves 45.
    return static_cast<int32_t>(TimeOfDay(_ticks) / (60 * TicksPerSecond) % 60);
}

int32_t DateTime::Second() const
{
    return static_cast<int32_t>(TimeOfDay(_ticks) / TicksPerSecond % 60);
}

int32_t DateTime::Millisecond() const
{
    return static_cast<int32_t>(TimeOfDay(_ticks) / TicksPerMillisecond % 1000);
}

std::optional<DateTime> DateTime::AddTicks(int64_t ticks) const
{
    // Both within [0, MaxTicks] or [-MaxTicks, MaxTicks]: no overflow in between.
    if (ticks < -MaxTicks || ticks > MaxTicks)
        return std::nullopt;
    return FromTicks(_ticks + ticks, _kind);
}

std::optional<DateTime> DateTime::AddSeconds(double seconds) const
{
    constexpr double MaxMilliseconds = static_cast<double>(MaxTicks / TicksPerMillisecond + 1);
    // The cast below drops the fraction, so adding half away from zero rounds: 0.0006 s is 0.6 +
    // 0.5 = 1.1, hence 1 ms, and -0.0006 s gives -1 ms.
    const double milliseconds = seconds * 1000 + (seconds >= 0 ? 0.5 : -0.5);
    // A negated less-than also refuses NaN, which fails every ordered comparison. The bound keeps
    // the cast and the multiplication within int64_t.
    if (!(std::fabs(milliseconds) < MaxMilliseconds))
        return std::nullopt;
    return AddTicks(static_cast<int64_t>(milliseconds) * TicksPerMillisecond);
}

DateTime DateTime::ToLocalTime() const
{
    if (_kind == DateTimeKind::Local)
        return *this;
    // The offset is not chosen by the value's date. Clamping can lose time: with an offset of -2
    // hours tick 0 stays 0, and converting back gives 02:00.
    return DateTime(Clamp(_ticks + OffsetTicks()), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const
{
    if (_kind == DateTimeKind::Utc)
        return *this;
    return DateTime(Clamp(_ticks - OffsetTicks()), DateTimeKind::Utc);
}

std::string ToFormatString(const DateTime& value, std::string_view format)
{
    const TickDuration since(value.Ticks() - DateTime::UnixEpochTicks);
    // Unspecified values are formatted as system time, just like UTC ones; dates before 1970
    // simply have a negative count.
    if (value.Kind() == DateTimeKind::Local)
        return FormatValue(std::chrono::local_time<TickDuration>(since), format);
    return FormatValue(std::chrono::sys_time<TickDuration>(since), format);
}

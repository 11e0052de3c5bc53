#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class DateTimeKind : int32_t
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

// A date and time as 100-ns ticks since 0001-01-01 00:00:00, from 0001-01-01 to the end of
// 9999-12-31, with a kind. Comparison looks at the ticks only, whatever the kinds.
// Formats like the time points of Format ("{0:dd}/{0:MM}/{0:yyyy}"; "G" without a format).
class DateTime
{
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Nothing when the ticks are outside the range.
    static std::optional<DateTime> FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Nothing for a date or time that does not exist (month 13, 30 February, hour 24 ...).
    static std::optional<DateTime> Make(int32_t year, int32_t month, int32_t day, int32_t hour = 0,
                                        int32_t minute = 0, int32_t second = 0, int32_t millisecond = 0,
                                        DateTimeKind kind = DateTimeKind::Unspecified);
    static constexpr DateTime MaxValue(DateTimeKind kind = DateTimeKind::Unspecified)
    {
        return DateTime(MaxTicks, kind);
    }
    static constexpr DateTime MinValue(DateTimeKind kind = DateTimeKind::Unspecified)
    {
        return DateTime(0, kind);
    }

    // The engine clock's wall time.
    static DateTime UtcNow();
    static DateTime Now();

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const;
    int32_t Minute() const;
    int32_t Second() const;
    int32_t Millisecond() const;

    // The same ticks with another kind.
    constexpr DateTime WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }
    // Nothing when the result leaves the range.
    std::optional<DateTime> AddTicks(int64_t ticks) const;
    // Rounded to the nearest millisecond first; nothing when the result leaves the range or the
    // value is not a number.
    std::optional<DateTime> AddSeconds(double seconds) const;

    // A UTC or unspecified value shifted by the device's offset, marked local; local stays. The
    // result is kept within the range.
    DateTime ToLocalTime() const;
    // A local or unspecified value shifted back, marked UTC; UTC stays.
    DateTime ToUniversalTime() const;

    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) { return a._ticks <=> b._ticks; }

private:
    constexpr DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {}

    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

std::string ToFormatString(const DateTime& value, std::string_view format);

/*
 * Splits durations into calendar-like units and passes unix-time conversions on to the shared
 * helper, so those rules live in one place.
 */
#include "rules/HelperTime.h"

#include "app/UtilsHelper.h"
#include "platform/core/MathEx.h"

namespace Helper
{
int64_t TimeData::operator[](int32_t index) const
{
    switch (index)
    {
        case 1:
            return Minutes;
        case 2:
            return Hours;
        case 3:
            return Days;
        case 4:
            return Weeks;
        default:
            return Seconds;
    }
}

void ParseTime(int64_t seconds, TimeData& data)
{
    data.Seconds = seconds % 60;
    // Each unit is its running total less what the next larger unit holds. For 93784 seconds that
    // is 1563 - 1560 = 3 minutes, 26 - 24 = 2 hours and 1 day, with 4 seconds left.
    data.Minutes = seconds / 60 - seconds / 3600 * 60;
    data.Hours = seconds / 3600 - seconds / 86400 * 24;
    data.Days = seconds / 86400 - seconds / 604800 * 7;
    data.Weeks = seconds / 604800;
}

void ParseTime(double seconds, TimeData& data)
{
    // Rounding before the split lets the carry reach the larger units: 59.6 becomes 1 minute 0
    // seconds.
    ParseTime(MathEx::ToInt64(MathEx::Round(seconds)), data);
}

int64_t DateTimeToUnixTime(const DateTime& date)
{
    return Utils::Helper::DateTimeToUnixTime(date);
}

double DateTimeToPreciseUnixTime(const DateTime& date)
{
    return Utils::Helper::DateTimeToPreciseUnixTime(date);
}

DateTime UnixTimeToServer(double seconds)
{
    return Utils::Helper::UnixTimeToServer(seconds);
}

DateTime UnixTimeToLocal(double seconds)
{
    return Utils::Helper::UnixTimeToLocal(seconds);
}

DateTime UnixTimeAsLocal(double seconds)
{
    return Utils::Helper::UnixTimeAsLocal(seconds);
}

DateTime SafeUnixTimeAsLocal(double seconds)
{
    return Utils::Helper::SafeUnixTimeAsLocal(seconds);
}
}  // namespace Helper

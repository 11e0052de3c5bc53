#pragma once

#include <cstdint>

#include "app/DateTime.h"

namespace Helper
{
// A duration split into weeks, days within the week, hours within the day, minutes and seconds.
struct TimeData
{
    int64_t Weeks = 0;
    int64_t Days = 0;
    int64_t Hours = 0;
    int64_t Minutes = 0;
    int64_t Seconds = 0;

    // 1 minutes, 2 hours, 3 days, 4 weeks; seconds for 0 and anything else.
    int64_t operator[](int32_t index) const;
};

// Fills the record from whole seconds (truncated divisions, so a negative duration gives signed
// remainders).
void ParseTime(int64_t seconds, TimeData& data);
// The seconds rounded to the nearest whole number first, halves to even.
void ParseTime(double seconds, TimeData& data);

// The shared unix-time conversions (see Utils::Helper).
int64_t DateTimeToUnixTime(const DateTime& date);
double DateTimeToPreciseUnixTime(const DateTime& date);
DateTime UnixTimeToServer(double seconds);
DateTime UnixTimeToLocal(double seconds);
DateTime UnixTimeAsLocal(double seconds);
DateTime SafeUnixTimeAsLocal(double seconds);
}  // namespace Helper

/*
 * Checks conversions between Unix time and DateTime, number helpers, list searches and the fields
 * of DateTime itself. Most cases sit at the edges: rounding of halves, values beyond the range of
 * dates or integers, and NaN. Time zone results depend on the clock offset, so the test that needs
 * a known offset sets it through a frame driver.
 */
#include "app/UtilsHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/core/Format.h"
#include "support/FrameDriver.h"

using Utils::Helper;

namespace
{
// A date that does not exist makes value() throw, so a mistyped date fails the test instead of
// giving a wrong moment.
DateTime At(int y, int m, int d, int h, int mi, int s, int ms = 0, DateTimeKind kind = DateTimeKind::Utc)
{
    return DateTime::Make(y, m, d, h, mi, s, ms, kind).value();
}

TEST(UtilsHelper, UnixTimeReferenceValues)
{
    // The kind plays no part: the fields are read as they stand, without a time zone shift.
    for (auto kind : {DateTimeKind::Utc, DateTimeKind::Local, DateTimeKind::Unspecified})
        EXPECT_EQ(Helper::DateTimeToUnixTime(At(1970, 1, 1, 0, 0, 1, 0, kind)), 1);
    // Fractions are cut towards zero, not down: -0.5 seconds gives 0 and -1.5 gives -1.
    EXPECT_EQ(Helper::DateTimeToUnixTime(At(1969, 12, 31, 23, 59, 59, 500)), 0);
    EXPECT_EQ(Helper::DateTimeToUnixTime(At(1969, 12, 31, 23, 59, 58, 500)), -1);
    EXPECT_EQ(Helper::DateTimeToUnixTime(At(2024, 1, 1, 0, 0, 0)), 1704067200);
    EXPECT_DOUBLE_EQ(Helper::DateTimeToPreciseUnixTime(At(1970, 1, 1, 0, 0, 2, 250)), 2.25);

    const DateTime zero = Helper::UnixTimeToServer(int64_t{0});
    EXPECT_EQ(zero, At(1970, 1, 1, 0, 0, 0));
    EXPECT_EQ(zero.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(Helper::UnixTimeToServer(1704067200.5), At(2024, 1, 1, 0, 0, 0, 500));
    // Milliseconds are rounded, halves away from zero.
    EXPECT_EQ(Helper::UnixTimeToServer(0.0004).Ticks(), DateTime::UnixEpochTicks);
    // -0.0005 seconds is -0.5 milliseconds and becomes -1, one millisecond before the epoch; the
    // 0.4 milliseconds above become 0.
    EXPECT_EQ(Helper::UnixTimeToServer(-0.0005).Ticks(),
              DateTime::UnixEpochTicks - DateTime::TicksPerMillisecond);

    const DateTime asLocal = Helper::UnixTimeAsLocal(int64_t{0});
    EXPECT_EQ(asLocal.Kind(), DateTimeKind::Local);
    // The value is labelled as local but not shifted, so the epoch still reads midnight.
    EXPECT_EQ(Format("{0:yyyy-MM-dd HH:mm:ss}", asLocal), "1970-01-01 00:00:00");
}

TEST(UtilsHelper, UnixTimeOutOfRangeGivesTheMaximum)
{
    TestSupport::FrameDriver driver;
    driver.Clock().SetUtcOffset(std::chrono::hours(3));
    const double far = 1e15;
    struct Case
    {
        DateTime result;
        DateTimeKind kind;
    } cases[] = {
        {Helper::UnixTimeToServer(far), DateTimeKind::Utc},
        {Helper::UnixTimeToLocal(far), DateTimeKind::Local},
        {Helper::UnixTimeAsLocal(far), DateTimeKind::Local},
        {Helper::SafeUnixTimeAsLocal(far), DateTimeKind::Unspecified},
        {Helper::UnixTimeToServer(-far), DateTimeKind::Utc},
        {Helper::UnixTimeToServer(std::numeric_limits<double>::quiet_NaN()), DateTimeKind::Utc},
        {Helper::UnixTimeToServer(std::numeric_limits<int64_t>::max()), DateTimeKind::Utc},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.result.Ticks(), DateTime::MaxTicks);
        EXPECT_EQ(c.result.Kind(), c.kind);
    }
    // The last second before the end, shifted three hours on, stays within the range.
    EXPECT_EQ(Helper::UnixTimeToLocal(253402300799.0).Ticks(), DateTime::MaxTicks);
    // A second has 10,000,000 ticks, so the start of the last second lies 9,999,999 ticks before
    // the maximum.
    EXPECT_EQ(Helper::UnixTimeToServer(253402300799.0).Ticks(), DateTime::MaxTicks - 9999999);
    EXPECT_EQ(Helper::UnixTimeToLocal(int64_t{0}).Hour(), 3);
}

TEST(UtilsHelper, ToLongDropsNoiseBelowFiveDecimalsThenTruncates)
{
    const struct
    {
        double value;
        int64_t expected;
    } cases[] = {
        {2.9999999, 3},
        {2.99999, 2},
        {-2.9999999, -3},
        {-2.99999, -2},
        {0.000005, 0},
        {1.999995, 2},
        {7.5, 7},
        {1e300, std::numeric_limits<int64_t>::max()},
        {-1e300, std::numeric_limits<int64_t>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Helper::ToLong(c.value), c.expected) << c.value;
}

TEST(UtilsHelper, NumberHelpers)
{
    EXPECT_EQ(Helper::Lerp(10, 20, 0.5), 15);
    // The fraction is limited to 0 to 1, so 2 gives the end value and -1 the start value.
    EXPECT_EQ(Helper::Lerp(10, 20, 2), 20);
    EXPECT_EQ(Helper::Lerp(10, 20, -1), 10);
    EXPECT_EQ(Helper::Lerp(0, 3, 1.0 / 3.0), 1);

    EXPECT_TRUE(Helper::Approximately(0.0f, 0.0f));
    // Near 1 a difference of one millionth still counts as equal and ten millionths do not.
    EXPECT_TRUE(Helper::Approximately(1.0f, 1.000001f));
    EXPECT_FALSE(Helper::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Helper::Approximately(1.0, 1.0000005));
    EXPECT_FALSE(Helper::Approximately(1.0, 1.00001));
    EXPECT_FALSE(Helper::IsFlushToZeroEnabled());
    // The smallest denormal is a usable epsilon only while the processor does not flush such
    // numbers to zero, hence the check before it.
    EXPECT_EQ(Helper::Epsilon(), Helper::FloatMinDenormal);

    EXPECT_TRUE(Helper::HasFlag(6, 2));
    // Every bit of the flag must be set: 6 is 110 and 3 is 011 in binary, so they share one bit of
    // two. A flag of 0 asks for no bits and is always contained.
    EXPECT_FALSE(Helper::HasFlag(6, 3));
    EXPECT_TRUE(Helper::HasFlag(int64_t{5}, int64_t{0}));
    enum class Flags : int32_t
    {
        A = 1,
        B = 2,
        C = 4
    };
    EXPECT_TRUE(Helper::HasFlag(static_cast<Flags>(7), Flags::C));
    EXPECT_FALSE(Helper::HasFlag(Flags::A, Flags::B));

    EXPECT_EQ(Helper::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Helper::Clamp(-5, 0, 3), 0);
    // NaN passes through unchanged, because it compares as neither below nor above the limits.
    EXPECT_TRUE(std::isnan(Helper::Clamp(std::nan(""), 0.0, 1.0)));
    EXPECT_EQ(Helper::Clamp01(1.5), 1.0);

    const std::vector<std::string> names = {"a", "b", "a"};
    EXPECT_EQ(Helper::IndexOf(names, std::string("a")), 0);
    EXPECT_EQ(Helper::IndexOf(names, std::string("c")), -1);
    // The pointer has a type so that the template can deduce the element type. A missing list
    // contains nothing and is no error.
    const std::vector<std::string>* missing = nullptr;
    EXPECT_FALSE(Helper::Contains(missing, std::string("a")));
    EXPECT_TRUE(Helper::Contains(&names, std::string("b")));
    // The comparer gets the list element first and the sought value second: b raised to upper case
    // matches B, while the other order would find nothing.
    EXPECT_EQ(Helper::IndexOf<std::string>(names, "B",
                                           [](const std::string& x, const std::string& y)
                                           { return x.size() == y.size() && std::toupper(x[0]) == y[0]; }),
              1);
}

TEST(DateTime, FieldsAndChecks)
{
    const DateTime date = At(2024, 2, 29, 23, 59, 58, 123);
    EXPECT_EQ(date.Year(), 2024);
    EXPECT_EQ(date.Month(), 2);
    EXPECT_EQ(date.Day(), 29);
    EXPECT_EQ(date.Hour(), 23);
    EXPECT_EQ(date.Minute(), 59);
    EXPECT_EQ(date.Second(), 58);
    EXPECT_EQ(date.Millisecond(), 123);
    // 2023 is no leap year, so 29 February gives no value, just as month 13 and year 10000 do.
    EXPECT_FALSE(DateTime::Make(2023, 2, 29).has_value());
    EXPECT_FALSE(DateTime::Make(2024, 13, 1).has_value());
    EXPECT_FALSE(DateTime::Make(10000, 1, 1).has_value());
    EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
    EXPECT_EQ(DateTime::MinValue().Year(), 1);
    EXPECT_EQ(Format("{0:dd}/{0:MM}/{0:yyyy}", date), "29/02/2024");
}
}  // namespace

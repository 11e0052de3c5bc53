#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/MathEx.h"

namespace
{
constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t IntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t LongMax = std::numeric_limits<int64_t>::max();
constexpr int64_t LongMin = std::numeric_limits<int64_t>::min();
const double NaN = std::nan("");
const double Inf = std::numeric_limits<double>::infinity();

TEST(MathEx, RoundsTiesToEvenOrAwayFromZero)
{
    struct Case
    {
        double value;
        double toEven;
        double awayFromZero;
    };
    const std::vector<Case> cases = {
        {0.5, 0, 1},
        {1.5, 2, 2},
        {2.5, 2, 3},
        {3.5, 4, 4},
        {-0.5, 0, -1},
        {-1.5, -2, -2},
        {-2.5, -2, -3},
        {2.4, 2, 2},
        {2.6, 3, 3},
        {-2.6, -3, -3},
        {0.49999999999999994, 0, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(MathEx::Round(c.value), c.toEven) << c.value;
        EXPECT_EQ(MathEx::RoundAwayFromZero(c.value), c.awayFromZero) << c.value;
        EXPECT_EQ(MathEx::RoundToInt(c.value), static_cast<int32_t>(c.toEven)) << c.value;
    }
    EXPECT_TRUE(std::signbit(MathEx::Round(-0.5)));
}

TEST(MathEx, RoundsToDigits)
{
    EXPECT_DOUBLE_EQ(MathEx::Round(2.125, 2), 2.12);
    EXPECT_DOUBLE_EQ(MathEx::RoundAwayFromZero(2.125, 2), 2.13);
    EXPECT_DOUBLE_EQ(MathEx::Round(1.005, 2), 1.0);  // 1.005 is just below the tie in binary
    EXPECT_DOUBLE_EQ(MathEx::Round(-3.14159, 3), -3.142);
    EXPECT_EQ(MathEx::Round(1e17 + 64, 2), 1e17 + 64);
    EXPECT_DOUBLE_EQ(MathEx::Round(2.5, -3), 2.0);  // digits clamp to 0..15
}

TEST(MathEx, ConversionsSaturateAndMapNaNToZero)
{
    struct Case
    {
        double value;
        int32_t int32;
        int64_t int64;
    };
    const std::vector<Case> cases = {
        {NaN, 0, 0},
        {Inf, IntMax, LongMax},
        {-Inf, IntMin, LongMin},
        {-1.9, -1, -1},
        {1.9, 1, 1},
        {2147483647.9, IntMax, 2147483647},
        {2147483648.0, IntMax, 2147483648},
        {-2147483648.9, IntMin, -2147483648},
        {-2147483649.0, IntMin, -2147483649},
        {1e18, IntMax, 1000000000000000000},
        {9.3e18, IntMax, LongMax},
        {-9223372036854775808.0, IntMin, LongMin},
        {-9.3e18, IntMin, LongMin},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(MathEx::ToInt32(c.value), c.int32) << c.value;
        EXPECT_EQ(MathEx::ToInt64(c.value), c.int64) << c.value;
    }
    EXPECT_EQ(MathEx::RoundToInt(1e10), IntMax);
    EXPECT_EQ(MathEx::RoundToInt(-1e10), IntMin);
    EXPECT_EQ(MathEx::RoundToInt(NaN), 0);
    EXPECT_EQ(MathEx::CeilToInt(1.2), 2);
    EXPECT_EQ(MathEx::CeilToInt(-1.2), -1);
    EXPECT_EQ(MathEx::FloorToInt(-1.2), -2);
    EXPECT_EQ(MathEx::CeilToInt(3e9), IntMax);
    EXPECT_EQ(MathEx::FloorToInt(-3e9), IntMin);
}

TEST(MathEx, ApproximatelyIsRelativeWithATinyFloor)
{
    EXPECT_TRUE(MathEx::Approximately(0.0f, 0.0f));
    EXPECT_TRUE(MathEx::Approximately(1.0f, 1.000001f));
    EXPECT_FALSE(MathEx::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(MathEx::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(MathEx::Approximately(0.0f, 1e-7f));
    EXPECT_TRUE(MathEx::Approximately(0.0f, std::numeric_limits<float>::denorm_min()));
}

TEST(MathEx, ClampAndLerp)
{
    EXPECT_EQ(MathEx::Clamp(5, 0, 3), 3);
    EXPECT_EQ(MathEx::Clamp(-2, 0, 3), 0);
    EXPECT_EQ(MathEx::Clamp(-1.5f, 0, 1), 0.0f);
    EXPECT_EQ(MathEx::Clamp(0.25f, 0, 1), 0.25f);
    EXPECT_EQ(MathEx::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(MathEx::Clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(MathEx::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(MathEx::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(MathEx::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
}
}  // namespace

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Format.h"
#include "support/LogCapture.h"

namespace
{
struct Row
{
    std::string pattern;
    std::string actual;
    std::string expected;
};

template <typename... A>
Row R(const char* expected, std::string_view pattern, const A&... args)
{
    return {std::string(pattern), Format(pattern, args...), expected};
}

void Check(const std::vector<Row>& rows)
{
    TestSupport::LogCapture capture;
    for (const auto& row : rows)
        EXPECT_EQ(row.actual, row.expected) << "pattern " << row.pattern;
    EXPECT_FALSE(capture.HasErrors());
}

TEST(Format, Placeholders)
{
    Check({
        R("3/10", "{0}/{1}", 3, 10),
        R("b a b", "{1} {0} {1}", "a", "b"),
        R("[   42]", "[{0,5}]", 42),
        R("[42   ]", "[{0,-5}]", 42),
        R("[  -7]", "[{0, 4}]", -7),
        R("[abcd]", "[{0,3}]", "abcd"),
        R("[  \xC3\xA9]", "[{0,3}]", "\xC3\xA9"),                 // width counts UTF-16 units
        R("[ \xF0\x9F\x98\x80]", "[{0,3}]", "\xF0\x9F\x98\x80"),  // a pair is two
        R("{7}", "{{{0}}}", 7),
        R("{0}", "{{0}}", 7),
        R("no args {", "no args {{"),
        R("x", "{00}", "x"),
        R("[FFE49C]5[-]", "[FFE49C]{0}[-]", 5),
        R("[mp=1:2:3]Go[/mp]", "[mp={0}:{1}:{2}]{3}[/mp]", 1, 2, 3, "Go"),
        R("2024-03-09 14.05.07.log", "{0}-{1:00}-{2:00} {3:00}.{4:00}.{5:00}.log", 2024, 3, 9, 14, 5, 7),
        R("[ff1000]", "[{0:x2}{1:x2}{2:x2}]", 255, 16, 0),
    });
}

TEST(Format, ArgumentKinds)
{
    std::string text = "s";
    std::string_view view = "v";
    const char* null = nullptr;
    std::optional<int> none;
    std::optional<int> some = 5;
    std::shared_ptr<int> empty;
    auto shared = std::make_shared<int>(9);
    Check({
        R("True False", "{0} {1}", true, false),
        R("s v c x", "{0} {1} {2} {3}", text, view, "c", 'x'),
        R("[]", "[{0}]", null),
        R("[]", "[{0}]", nullptr),
        R("[] [5]", "[{0}] [{1}]", none, some),
        R("[] [9]", "[{0}] [{1}]", empty, shared),
        R("-128 255 -32768 65535", "{0} {1} {2} {3}", int8_t{-128}, uint8_t{255}, int16_t{-32768},
          uint16_t{65535}),
        R("-9223372036854775808 18446744073709551615", "{0} {1}", std::numeric_limits<int64_t>::min(),
          std::numeric_limits<uint64_t>::max()),
        R("\xE2\x82\xAC", "{0}", u'\u20AC'),
    });
}

TEST(Format, Integers)
{
    Check({
        R("007 -007", "{0:D3} {1:D3}", 7, -7),
        R("007", "{0:d3}", 7),
        R("05 09 123", "{0:00} {1:00} {2:00}", 5, 9, 123),
        R("1,234,567 -1,234,567 0", "{0:N0} {1:N0} {2:N0}", 1234567, -1234567, 0),
        R("1,234.00", "{0:N2}", 1234),
        R("3.0", "{0:F1}", 3),
        R("FF 0a 0002C45E", "{0:X} {1:x2} {2:X8}", 255, uint8_t{10}, 0x2c45e),
        R("FFFFFFFF FFFF FFFFFFFFFFFFFFFF", "{0:X} {1:X} {2:X}", -1, int16_t{-1}, int64_t{-1}),
        R("1,234,567 999 1,234", "{0:#,0} {1:#,##0} {2:#,###}", 1234567, 999, 1234),
        R("[]", "[{0:#,###}]", 0),
        R("5", "{0:0.#}", 5),
        R("100 %", "{0:P0}", 1),
        R("1.23E+04 1.234500E+004 1.23E+004", "{0:G3} {1:E} {2:E2}", 12345, 12345, 12345),
        R("1.2E+04", "{0:0.0E+00}", 12345),
        R("(5) zero 5", "{0:0;(0);zero} {1:0;(0);zero} {2:0;(0);zero}", -5, 0, 5),
        R("5 pts", "{0:0' pts'}", 5),
        R("12", "{0:0,}", 12345),
    });
}

TEST(Format, DoublesPrintTheShortestRoundTrip)
{
    Check({
        R("0.1", "{0}", 0.1),
        R("0.30000000000000004", "{0}", 0.1 + 0.2),
        R("0.3333333333333333", "{0}", 1.0 / 3),
        R("100 -60 2.5", "{0} {1} {2}", 100.0, -60.0, 2.5),
        R("1E+21", "{0}", 1e21),
        R("10000000000000000 1E+17", "{0} {1}", 1e16, 1e17),
        R("1.2345678901234568E+20", "{0}", 123456789012345680000.0),
        R("0.0001 1E-05", "{0} {1}", 0.0001, 0.00001),
        R("1.7976931348623157E+308", "{0}", std::numeric_limits<double>::max()),
        R("-0", "{0}", -0.0),
        R("NaN Infinity -Infinity", "{0} {1} {2}", std::nan(""), HUGE_VAL, -HUGE_VAL),
        R("0.1 0.33333334", "{0} {1}", 0.1f, 1.0f / 3),
        R("16777216 100000000 1E+09", "{0} {1} {2}", 16777216.0f, 1e8f, 1e9f),
        R("3.4028235E+38", "{0}", std::numeric_limits<float>::max()),
        R("0.1 3.14 3.14159", "{0:R} {1:G3} {2:G}", 0.1, 3.14159, 3.14159),
    });
}

TEST(Format, FixedFormatsRoundTheExactValueHalfAwayFromZero)
{
    Check({
        R("0.13", "{0:F2}", 0.125),  // an exact tie
        R("2.67", "{0:F2}", 2.675),  // just below the tie in binary
        R("1.00", "{0:F2}", 1.005),
        R("1 2 3 -3", "{0:F0} {1:F0} {2:F0} {3:F0}", 0.5, 1.5, 2.5, -2.5),
        R("-0", "{0:F0}", -0.4),
        R("1,234.57 1,235", "{0:N2} {1:N0}", 1234.5678, 1234.5),
        R("0.00", "{0:F}", 0.0),
        R("100000000000000000000.00", "{0:F2}", 1e20),
        R("50 % 12.3 % -50.00 %", "{0:P0} {1:P1} {2:P}", 0.5, 0.1234, -0.5),
        R("1.234568E+004", "{0:E}", 12345.6789),
        R("0.10", "{0:F2}", 0.1f),
    });
}

TEST(Format, CustomNumberFormats)
{
    Check({
        R("2.68", "{0:0.00}", 2.675),  // from 15 significant digits, as the original
        R("2 2.3 2.2", "{0:0.#} {1:0.#} {2:0.#}", 2.0, 2.25, 2.24),
        R("1,234,567.89", "{0:#,##0.00}", 1234567.891),
        R(".50 1,234.50", "{0:#,###.00} {1:#,###.00}", 0.5, 1234.5),
        R("1,234,567", "{0:#,###}", 1234567.0),
        R("25%", "{0:0%}", 0.25),
        R("-01.50", "{0:00.00}", -1.5),
        R("-0.00", "{0:0.00}", -0.001),
        R("no answer in 7.5s", "no answer in {0:0.#}s", 7.5),
        R("no answer in 10s", "no answer in {0:0.#}s", 10.0),
        R("1,234,567 12,345.68 0.5 2 -1,234", "{0:#,0} {1:#,0.##} {2:#,0.##} {3:#,0.##} {4:#,0.##}",
          int64_t{1234567}, 12345.678, 0.5, 2.0, -1234.0),
    });
}

std::chrono::sys_seconds Moment()
{
    using namespace std::chrono;
    return sys_days{year{2024} / 3 / 9} + hours{14} + minutes{5} + seconds{7};
}

TEST(Format, Dates)
{
    using namespace std::chrono;
    auto moment = Moment();
    auto withMillis = time_point_cast<milliseconds>(moment) + milliseconds{123};
    local_seconds local{moment.time_since_epoch()};
    Check({
        R("14:05 09/03/2024", "{0:HH}:{0:mm} {0:dd}/{0:MM}/{0:yyyy}", moment),
        R("14:05:07 09/03/2024", "{0:HH:mm:ss dd/MM/yyyy}", moment),
        R("14:05 09.03.2024", "{00:HH:mm} {0:dd}.{0:MM}.{0:yyyy}", moment),
        R("24 24 Sat, Mar 9 Saturday March", "{0:yy} {0:%y} {0:ddd, MMM d} {0:dddd MMMM}", moment),
        R("03/09/2024 14:05:07", "{0}", moment),
        R("2 PM P", "{0:h tt} {0:%t}", moment),
        R("123 1230000 2024-03-09T14:05:07.123", "{0:fff} {0:fffffff} {0:yyyy-MM-ddTHH:mm:ss.FFF}",
          withMillis),
        R("2024-03-09T14:05:07", "{0:yyyy-MM-ddTHH:mm:ss.FFF}", moment),
        R("at.", "at.{0:FFF}", moment),
        R("2024-03-09 14:05:07Z 2024-03-09T14:05:07", "{0:u} {0:s}", moment),
        R("09/03/2024", "{0:dd/MM/yyyy}", local),
        R("12/31/1969 23:59:59", "{0}", sys_seconds{seconds{-1}}),
    });
}

TEST(Format, TimeSpans)
{
    using namespace std::chrono;
    Check({
        R("02:05", "{0:mm\\:ss}", seconds{125}),
        R("00:02:05 2", "{0} {0:%m}", seconds{125}),
        R("1.01:01:01.5000000", "{0}", milliseconds{90061500}),
        R("1:1:01:01.5 1:01:01:01.5000000", "{0:g} {0:G}", milliseconds{90061500}),
        R("-01:30:00", "{0}", minutes{-90}),
        R("01 h 30 m", "{0:hh' h 'mm' m'}", minutes{90}),
        R("00:00:01.5000000", "{0}", duration<double>{1.5}),
    });
}

enum class Status : int32_t
{
    Failed = 2,
};

std::string ToFormatString(Status status, std::string_view)
{
    return status == Status::Failed ? "Failed" : "?";
}

enum class Plain : int32_t
{
    Three = 3,
};

struct Coordinates
{
    int x;
    int y;
    std::string ToString() const { return Format("X: {0}, Y: {1}", x, y); }
};

TEST(Format, ClassesAndEnums)
{
    Coordinates point{4, 5};
    Check({
        R("Quorvel Pay: Failed", "Quorvel Pay: {0:G}", Status::Failed),
        R("3", "{0}", Plain::Three),
        R("[u]X: 4, Y: 5[/u]", "[u]{0}[/u]", point),
    });
}

TEST(Format, BadPatternsAreReturnedUnchangedAndLogged)
{
    struct Bad
    {
        std::string pattern;
        std::string result;
    };
    const std::vector<Bad> cases = {
        {"{0", Format("{0", 1)},
        {"{0}{1}", Format("{0}{1}", 1)},
        {"{a}", Format("{a}", 1)},
        {"{-1}", Format("{-1}", 1)},
        {"{ 0}", Format("{ 0}", 1)},
        {"x}y", Format("x}y", 1)},
        {"{", Format("{", 1)},
        {"{0,}", Format("{0,}", 1)},
        {"{0:N2", Format("{0:N2", 1)},
        {"{0:{N2}", Format("{0:{N2}", 1)},
        {"{0:Q}", Format("{0:Q}", 1)},
        {"{0:D2}", Format("{0:D2}", 1.5)},
        {"{0:F100}", Format("{0:F100}", 1.5)},
        {"{0:zz}", Format("{0:zz}", Moment())},
        {"{0:h}", Format("{0:h}", std::chrono::seconds{1})},
        {"{0:mm:ss}", Format("{0:mm:ss}", std::chrono::seconds{1})},
        {"{0}", Format("{0}")},
    };
    for (const auto& bad : cases)
        EXPECT_EQ(bad.result, bad.pattern);

    TestSupport::LogCapture capture;
    EXPECT_EQ(Format("a {0} b {9}", 1), "a {0} b {9}");
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, Engine::LogType::Error);
    EXPECT_NE(entries[0].message.find("a {0} b {9}"), std::string::npos);
}

TEST(Format, FormatValueFormatsOneValue)
{
    EXPECT_EQ(FormatValue(1234.5, "N1"), "1,234.5");
    EXPECT_EQ(FormatValue(42), "42");
    TestSupport::LogCapture capture;
    EXPECT_EQ(FormatValue(5, "Q"), "5");
    EXPECT_TRUE(capture.HasErrors());
}
}  // namespace

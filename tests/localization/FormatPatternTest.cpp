#include <gtest/gtest.h>

#include <string>

#include "platform/core/Format.h"
#include "support/LogCapture.h"

// Language texts are patterns from a downloaded file: TryFormat tells what is wrong with one, and
// no pattern can grow its output without bound.
namespace
{
TEST(FormatPattern, TryFormatReportsTheFaultAndWhere)
{
    struct Case
    {
        const char* pattern;
        FormatFault fault;
        size_t position;
    };
    for (const Case& c :
         {Case{"{0} of {1}", FormatFault::MissingArgument, 7}, Case{"{0", FormatFault::BadPattern, 0},
          Case{"a}b", FormatFault::BadPattern, 1}, Case{"{x}", FormatFault::BadPattern, 0},
          Case{"{0:Q}", FormatFault::BadItemFormat, 0}, Case{"{0,-}", FormatFault::BadPattern, 0}})
    {
        const FormatResult result = TryFormat(c.pattern, 5);
        EXPECT_FALSE(result) << c.pattern;
        EXPECT_EQ(result.Fault, c.fault) << c.pattern;
        EXPECT_EQ(result.Position, c.position) << c.pattern;
        EXPECT_EQ(result.Text, "") << c.pattern;
    }
    const FormatResult good = TryFormat("{0} of {1:00}", "Jarl", 7);
    ASSERT_TRUE(good);
    EXPECT_EQ(good.Text, "Jarl of 07");
}

TEST(FormatPattern, TryFormatDoesNotLogFormatDoes)
{
    TestSupport::LogCapture log;
    EXPECT_FALSE(TryFormat("{1}", 1));
    EXPECT_FALSE(log.HasErrors());
    EXPECT_EQ(Format("{1}", 1), "{1}");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "argument index out of range"));
}

TEST(FormatPattern, TheOutputIsCapped)
{
    TestSupport::LogCapture log;
    std::string pattern;
    for (int i = 0; i < 4; ++i)
        pattern += "{0,999999}";
    const FormatResult padded = TryFormat(pattern, 1);
    EXPECT_EQ(padded.Fault, FormatFault::TooLong);
    EXPECT_EQ(Format(pattern, 1), pattern);

    // Repeating a long argument is capped too; the argument itself is not.
    const std::string text(MaxFormatExpansion / 2, 'x');
    EXPECT_EQ(TryFormat("{0}{0}{0}{0}", text).Fault, FormatFault::TooLong);
    EXPECT_TRUE(TryFormat("{0}", std::string(3 * MaxFormatExpansion, 'y')));
    EXPECT_TRUE(TryFormat("{0}{0}", text));
    // One wide item is fine.
    EXPECT_EQ(TryFormat("{0,999999}", 1).Text.size(), 999999u);
}
}  // namespace

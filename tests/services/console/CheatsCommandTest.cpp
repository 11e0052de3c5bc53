#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/console/CheatsCommand.h"

using testing::ElementsAre;

TEST(CheatsCommandTest, TheLastParameterKeepsTheRestOfTheLine)
{
    int32_t count = -1;
    std::string item;
    CheatsCommand<int32_t, std::string> give(
        "give",
        [&](int32_t n, std::string what)
        {
            count = n;
            item = std::move(what);
        },
        "gives items", false);
    give.Exec("  give 5   iron sword  ");
    EXPECT_EQ(count, 5);
    EXPECT_EQ(item, "iron sword");
    EXPECT_EQ(give.ToString(), "give(Int32,String)");
    EXPECT_THAT(CheatsCommandBase::GetParameters("a  b   c d", 3), ElementsAre("a", "b", "c d"));
    EXPECT_THAT(CheatsCommandBase::GetParameters("   ", 3), ElementsAre());
    EXPECT_THAT(CheatsCommandBase::GetParameters("one", 0), ElementsAre());
}

TEST(CheatsCommandTest, ParametersThatDoNotParseOrAreMissingTakeTheirDefault)
{
    std::vector<int32_t> seen;
    CheatsCommand<int32_t> level(
        "level", [&](int32_t n) { seen.push_back(n); }, "", true);
    level.Exec("level abc");
    level.Exec("level");
    level.Exec("level 12");
    level.Exec("level 99999999999");
    level.Exec("level -7");
    EXPECT_THAT(seen, ElementsAre(0, 0, 12, 0, -7));

    const struct
    {
        const char* text;
        bool value;
    } bools[] = {{"TRUE", true}, {"1", true}, {"true", true}, {"yes", false}, {"0", false}, {"", false}};
    for (const auto& entry : bools)
        EXPECT_EQ(CheatsCommandBase::ParseParam<bool>(entry.text), entry.value) << entry.text;
    EXPECT_FLOAT_EQ(CheatsCommandBase::ParseParam<float>("2.5"), 2.5f);
    EXPECT_DOUBLE_EQ(CheatsCommandBase::ParseParam<double>("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(CheatsCommandBase::ParseParam<double>("nan"), 0.0);
    EXPECT_EQ(CheatsCommandBase::ParseParam<int64_t>("+9000000000"), 9000000000LL);
}

TEST(CheatsCommandTest, SixParametersAreConvertedInOrder)
{
    std::string seen;
    CheatsCommand<bool, int32_t, int64_t, float, double, std::string> all(
        "all",
        [&](bool b, int32_t i, int64_t l, float f, double d, std::string s)
        {
            seen = std::to_string(b) + "|" + std::to_string(i) + "|" + std::to_string(l) + "|" +
                   std::to_string(f) + "|" + std::to_string(d) + "|" + s;
        },
        "", false);
    all.Exec("all true 1 2 3.5 4.25 rest of it");
    EXPECT_EQ(seen, "1|1|2|3.500000|4.250000|rest of it");
    EXPECT_EQ(all.ToString(), "all(Boolean,Int32,Int64,Single,Double,String)");
}

TEST(CheatsCommandTest, ACommandWithoutAnActionStillReportsTheLine)
{
    std::vector<std::string> executed;
    CheatsCommandBase::Executed().Add([&](const std::string& line) { executed.push_back(line); });
    CheatsCommand<std::string> say("say", nullptr, "", false);
    say.Exec("say hello");
    EXPECT_THAT(executed, ElementsAre("say hello"));
}

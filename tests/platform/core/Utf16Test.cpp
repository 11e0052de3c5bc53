#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Utf16.h"

namespace
{
// "a", U+1F600 (a surrogate pair), "b"
const std::string Smile =
    "a\xF0\x9F\x98\x80"
    "b";
const std::string Emoji = "\xF0\x9F\x98\x80";

TEST(Utf16, LengthCountsCodeUnits)
{
    EXPECT_EQ(Utf16::Length(""), 0u);
    EXPECT_EQ(Utf16::Length("abc"), 3u);
    EXPECT_EQ(Utf16::Length("\xC3\xA9"), 1u);
    EXPECT_EQ(Utf16::Length(Smile), 4u);
}

TEST(Utf16, CutsNeverSplitAPair)
{
    struct Case
    {
        std::string text;
        std::size_t units;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Smile, 0, ""},    {Smile, 1, "a"},     {Smile, 2, "a"}, {Smile, 3, "a" + Emoji},
        {Smile, 4, Smile}, {Smile, 100, Smile}, {"", 3, ""},     {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16::Cut(c.text, c.units), c.expected) << c.text << " cut at " << c.units;
}

TEST(Utf16, SubstringDropsAPairSplitAtEitherEdge)
{
    struct Case
    {
        std::size_t start;
        std::size_t count;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, 4, Smile},
        {1, 2, Emoji},
        {0, 2, "a"},
        {2, 2, "b"},
        {2, 1, ""},
        {3, 1, "b"},
        {1, Utf16::npos, Emoji + "b"},
        {4, 1, ""},
        {9, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16::Substring(Smile, c.start, c.count), c.expected) << c.start << "," << c.count;
}

TEST(Utf16, ConvertsBothWays)
{
    std::u16string units = Utf16::FromUtf8(Smile);
    EXPECT_EQ(units, (std::u16string{u'a', char16_t(0xD83D), char16_t(0xDE00), u'b'}));
    EXPECT_EQ(Utf16::ToUtf8(units), Smile);
    EXPECT_EQ(Utf16::Units(Smile), std::vector<char16_t>(units.begin(), units.end()));

    std::u16string visited;
    Utf16::ForEachUnit(Smile, [&](char16_t unit) { visited.push_back(unit); });
    EXPECT_EQ(visited, units);
}

TEST(Utf16, InvalidInputBecomesReplacementCharacters)
{
    const std::u16string r(1, char16_t(0xFFFD));
    EXPECT_EQ(Utf16::FromUtf8("a\xFF"
                              "b"),
              u"a" + r + u"b");
    EXPECT_EQ(Utf16::FromUtf8("ab\xE2\x82"), u"ab" + r);    // cut short at the end
    EXPECT_EQ(Utf16::FromUtf8("\xED\xA0\x80x"), r + u"x");  // an encoded surrogate
    EXPECT_EQ(Utf16::Length("a\xFF"
                            "b"),
              3u);
    EXPECT_EQ(Utf16::Cut("\xFF\xFF\xFF", 2), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Utf16::Sanitize("ok\xC3"), "ok\xEF\xBF\xBD");
    EXPECT_EQ(Utf16::Sanitize(Smile), Smile);

    // Lone surrogates on the way back.
    EXPECT_EQ(Utf16::ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Utf16::ToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16::ToUtf8(std::u16string{char16_t(0xD83D)}), "\xEF\xBF\xBD");
}
}  // namespace

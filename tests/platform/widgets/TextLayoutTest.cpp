#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Utf16.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/TextLayout.h"

using Toolkit::TextLayout;

namespace
{
std::vector<std::string> Lines(const std::string& text, const TextLayout::Result& r)
{
    const std::u16string units = Utf16::FromUtf8(text);
    std::vector<std::string> lines;
    for (const auto& line : r.lines)
        lines.push_back(Utf16::ToUtf8(std::u16string_view(units).substr(line.start, line.end - line.start)));
    return lines;
}

TEST(TextLayoutTest, WrapsOnTheSyntheticFont)
{
    const Toolkit::SyntheticFont font;  // size 20: 10 units a character, lines 20 high
    struct Case
    {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
        float width;
    };
    const Case cases[] = {
        {"hello world foo", 100, {"hello", "world foo"}, 90},
        {"hello world foo", 0, {"hello world foo"}, 150},
        {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}, 50},
        {"one\ntwo", 100, {"one", "two"}, 30},
        {"ab cd", 50, {"ab cd"}, 50},
        {"", 100, {""}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TextLayout::Settings s;
        s.maxWidth = c.maxWidth;
        const auto r = TextLayout::Wrap(std::string(c.text), font, s);
        EXPECT_EQ(Lines(c.text, r), c.lines);
        EXPECT_FLOAT_EQ(r.size.x, c.width);
        EXPECT_FLOAT_EQ(r.size.y, 20.0f * static_cast<float>(c.lines.size()));
    }
}

TEST(TextLayoutTest, WideCharactersAndSurrogatePairsStayWhole)
{
    const Toolkit::SyntheticFont font;
    TextLayout::Settings s;
    s.maxWidth = 40;
    // Two emoji (20 each, a surrogate pair apiece) and "a": the line breaks between the emoji.
    const std::string text =
        "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
        "a";
    const auto r = TextLayout::Wrap(text, font, s);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].end, 4u);
    EXPECT_FLOAT_EQ(r.lines[0].width, 40);
    EXPECT_FLOAT_EQ(r.lines[1].width, 30);
}

TEST(TextLayoutTest, HeightLimitTruncatesAndShrinkingFits)
{
    const Toolkit::SyntheticFont font;
    TextLayout::Settings s;
    s.maxWidth = 100;
    s.maxHeight = 40;
    const auto r = TextLayout::Wrap(std::string("aaaa bbbb cccc dddd eeee"), font, s);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.lines.size(), 2u);
    // At size 15 (7.5 a character) the text takes three lines of 15: 45 > 40; at 14 (7 a
    // character) "aaaa bbbb cccc" is 98 wide and two lines of 14 fit.
    EXPECT_EQ(TextLayout::ShrinkToFit("aaaa bbbb cccc dddd eeee", font, s), 14);
    // Nothing fits: the smallest size allowed.
    s.maxHeight = 3;
    EXPECT_EQ(TextLayout::ShrinkToFit("aaaa", font, s, 4), 4);
}

TEST(TextLayoutTest, CharacterUnderAPoint)
{
    const Toolkit::SyntheticFont font;
    TextLayout::Settings s;
    s.maxWidth = 100;
    const std::string text = "hello world foo";
    EXPECT_EQ(TextLayout::CharacterAt(text, font, s, {0, 5}), 0u);
    EXPECT_EQ(TextLayout::CharacterAt(text, font, s, {14, 5}), 1u);
    EXPECT_EQ(TextLayout::CharacterAt(text, font, s, {16, 5}), 2u);
    EXPECT_EQ(TextLayout::CharacterAt(text, font, s, {95, 5}), 5u);
    EXPECT_EQ(TextLayout::CharacterAt(text, font, s, {0, 25}), 6u);
    EXPECT_EQ(TextLayout::CharacterAt(text, font, s, {0, 70}), text.size());
}
}  // namespace

/*
 * Breaks text into lines by summing font advances, and answers fitting and hit-test questions from
 * the result. The UTF-16 Wrap does the work: the UTF-8 overload converts and forwards, ShrinkToFit
 * repeats it at smaller sizes, and CharacterAt walks the line under a point. Nothing is kept
 * between calls, so each one lays the text out anew. Indexes refer to the UTF-16 form even when
 * the input is UTF-8.
 */
#include "platform/widgets/TextLayout.h"

#include <algorithm>

#include "platform/core/Utf16.h"
#include "platform/widgets/Font.h"

namespace Toolkit
{
namespace
{
// The code point starting at `i` and how many units it takes.
char32_t At(std::u16string_view text, size_t i, size_t& units)
{
    // `i` must be inside the text. An unpaired surrogate is returned as it is with one unit, so a
    // caller's loop still moves on.
    const char32_t unit = text[i];
    if (Utf16::IsHighSurrogate(unit) && i + 1 < text.size() && Utf16::IsLowSurrogate(text[i + 1]))
    {
        units = 2;
        return Utf16::CombineSurrogates(unit, text[i + 1]);
    }
    units = 1;
    return unit;
}

// Control characters below 0x20 get no extra spacing. The spacing follows the last character too:
// three letters of advance 10 with spacingX 2 measure 36.
float Step(const Font& font, char32_t c, const TextLayout::Settings& s)
{
    return font.Advance(c, s.size) + (c >= 0x20 ? s.spacingX : 0.0f);
}
}  // namespace

TextLayout::Result TextLayout::Wrap(std::u16string_view text, const Font& font, const Settings& s)
{
    Result result;
    const float lineHeight = font.LineHeight(s.size);
    size_t lineStart = 0;
    float width = 0;
    // The last space on the line: where it may break, and the width before it.
    size_t breakAt = Utf16::npos;
    float widthAtBreak = 0;
    // The gap between `end` and `next` is the dropped newline or space. Callers reset width and
    // breakAt themselves, since a break at a space carries part of a word over.
    auto push = [&](size_t end, float lineWidth, size_t next)
    {
        result.lines.push_back({lineStart, end, lineWidth});
        lineStart = next;
    };
    size_t i = 0;
    while (i < text.size())
    {
        size_t units = 1;
        const char32_t c = At(text, i, units);
        if (c == u'\n')
        {
            push(i, width, i + 1);
            width = 0;
            breakAt = Utf16::npos;
            i += 1;
            continue;
        }
        const float advance = Step(font, c, s);
        // The `i > lineStart` test lets a line hold one character wider than maxWidth; without it
        // the loop would never advance.
        if (s.maxWidth > 0 && width + advance > s.maxWidth && i > lineStart)
        {
            if (c == u' ')
            {
                push(i, width, i + 1);
                width = 0;
                breakAt = Utf16::npos;
                i += 1;
                continue;
            }
            // At 10 per character and maxWidth 50, "ab cdef" overflows at 'e': [0, 2) is stored
            // with width 20, the next line starts at 3, and "cd" is measured again as 20.
            if (breakAt != Utf16::npos)
            {
                // Re-measure what follows the space.
                push(breakAt, widthAtBreak, breakAt + 1);
                width = 0;
                for (size_t j = lineStart; j < i;)
                {
                    size_t u = 1;
                    width += Step(font, At(text, j, u), s);
                    j += u;
                }
                breakAt = Utf16::npos;
            }
            else
            {
                // No space to break at, so the word is split here and no character is dropped.
                push(i, width, i);
                width = 0;
            }
            if (width + advance > s.maxWidth && i > lineStart)
                continue;  // still too long: break again before this character
        }
        if (c == u' ')
        {
            breakAt = i;
            widthAtBreak = width;
        }
        width += advance;
        i += units;
    }
    // Added even when empty: empty text gives one empty line, and "a\n" gives [0, 1) and [2, 2).
    result.lines.push_back({lineStart, text.size(), width});
    for (Line& line : result.lines)
        result.size.x = std::max(result.size.x, line.width);
    // Spacing counts only between lines: three lines of 20 with spacingY 5 are 70 high. Zero is
    // handled apart because count - 1 would wrap around.
    auto heightOf = [&](size_t count)
    {
        return count == 0
                   ? 0.0f
                   : static_cast<float>(count) * lineHeight + static_cast<float>(count - 1) * s.spacingY;
    };
    if (s.maxHeight > 0)
    {
        // Drops lines from the end, down to none if even the first is too high. The small
        // tolerance absorbs float rounding.
        size_t fit = result.lines.size();
        while (fit > 0 && heightOf(fit) > s.maxHeight + 1e-4f)
            --fit;
        if (fit < result.lines.size())
        {
            result.lines.resize(fit);
            result.truncated = true;
            result.size.x = 0;
            for (Line& line : result.lines)
                result.size.x = std::max(result.size.x, line.width);
        }
    }
    result.size.y = heightOf(result.lines.size());
    return result;
}

TextLayout::Result TextLayout::Wrap(std::string_view utf8, const Font& font, const Settings& settings)
{
    return Wrap(Utf16::FromUtf8(utf8), font, settings);
}

// Tries one size at a time downwards. minSize is raised to at least 1 and is returned without
// being measured, also when settings.size is already at or below it.
int32_t TextLayout::ShrinkToFit(std::string_view utf8, const Font& font, Settings settings, int32_t minSize)
{
    const std::u16string text = Utf16::FromUtf8(utf8);
    minSize = std::max(minSize, 1);
    for (int32_t size = settings.size; size > minSize; --size)
    {
        settings.size = size;
        const Result r = Wrap(text, font, settings);
        // Wrapped lines can still be too wide, when a single character is wider than maxWidth.
        const bool fitsWidth = settings.maxWidth <= 0 || r.size.x <= settings.maxWidth + 1e-4f;
        if (!r.truncated && fitsWidth)
            return size;
    }
    return minSize;
}

size_t TextLayout::CharacterAt(std::string_view utf8, const Font& font, const Settings& settings,
                               Engine::Vector2 point)
{
    const std::u16string text = Utf16::FromUtf8(utf8);
    const Result r = Wrap(text, font, settings);
    if (r.lines.empty())
        return text.size();
    const float lineStep = font.LineHeight(settings.size) + settings.spacingY;
    const float row = lineStep > 0 ? point.y / lineStep : 0;
    if (row < 0)
        return 0;
    if (row >= static_cast<float>(r.lines.size()))
        return text.size();
    const Line& line = r.lines[static_cast<size_t>(row)];
    float x = 0;
    for (size_t i = line.start; i < line.end;)
    {
        size_t units = 1;
        const float advance = Step(font, At(text, i, units), settings);
        // The left half of a character gives its own index and the right half moves on to the
        // next, as for placing a caret.
        if (point.x < x + advance / 2)
            return i;
        x += advance;
        i += units;
    }
    return line.end;
}
}  // namespace Toolkit

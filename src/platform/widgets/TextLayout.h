#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Vector2.h"

namespace Toolkit
{
class Font;

// Plain-text measuring, wrapping and hit tests on a font's metrics. Indexes count UTF-16 code
// units of the text (a surrogate pair is one character that is never split).
class TextLayout
{
public:
    struct Settings
    {
        int32_t size = 20;
        // Extra space after each character and between lines.
        float spacingX = 0;
        float spacingY = 0;
        // A width of 0 or less does not wrap.
        float maxWidth = 0;
        // A height of 0 or less does not limit the lines.
        float maxHeight = 0;
    };

    struct Line
    {
        // [start, end) in UTF-16 units, without the break (a newline or the space it broke at).
        size_t start = 0;
        size_t end = 0;
        float width = 0;
    };

    struct Result
    {
        std::vector<Line> lines;
        // Widest line and the height of all lines.
        Engine::Vector2 size;
        // The text did not all fit within maxHeight; only the lines that fit are listed.
        bool truncated = false;
    };

    // Breaks at newlines, and at spaces where a line would pass maxWidth; a word longer than a
    // line is broken between characters.
    static Result Wrap(std::u16string_view text, const Font& font, const Settings& settings);
    static Result Wrap(std::string_view utf8, const Font& font, const Settings& settings);
    // The largest size from `settings.size` down to `minSize` at which the whole text fits
    // within maxWidth × maxHeight; minSize when none does.
    static int32_t ShrinkToFit(std::string_view utf8, const Font& font, Settings settings,
                               int32_t minSize = 1);
    // The index of the character under a point (x from the left edge, y down from the top of
    // the first line), the nearest one on the line; the text's length past the end.
    static size_t CharacterAt(std::string_view utf8, const Font& font, const Settings& settings,
                              Engine::Vector2 point);
};
}  // namespace Toolkit

#pragma once

#include <cstdint>
#include <string>

#include "platform/widgets/Asset.h"

namespace Toolkit
{
// Text metrics of a font at a size in interface units: how far each character advances and
// how high a line is. The game's text engine lays glyphs out from these.
class Font : public Asset
{
public:
    using Asset::Asset;

    virtual float Advance(char32_t character, int32_t size) const = 0;
    // Above the baseline.
    virtual float Ascent(int32_t size) const = 0;
    // Below the baseline (positive).
    virtual float Descent(int32_t size) const = 0;
    virtual float LineHeight(int32_t size) const { return Ascent(size) + Descent(size); }
    // Whether the font draws the character (others fall back to a replacement).
    virtual bool HasCharacter(char32_t character) const { return character >= 0x20; }
};

// A font with fixed metrics, so that text sizes are exact in tests: every character advances
// `advance` × size, except wide ones (CJK, Hangul, emoji: U+1100 and up outside the
// combining ranges), which advance `wideAdvance` × size; control characters advance 0. The
// ascent is 0.8 × size and the descent 0.2 × size, so a line is `size` high.
class SyntheticFont : public Font
{
public:
    explicit SyntheticFont(std::string name = "Synthetic", float advance = 0.5f, float wideAdvance = 1.0f)
        : Font(std::move(name)), _advance(advance), _wideAdvance(wideAdvance)
    {
    }

    float Advance(char32_t character, int32_t size) const override;
    float Ascent(int32_t size) const override { return 0.8f * static_cast<float>(size); }
    float Descent(int32_t size) const override { return 0.2f * static_cast<float>(size); }
    static bool IsWide(char32_t character);

private:
    float _advance;
    float _wideAdvance;
};
}  // namespace Toolkit

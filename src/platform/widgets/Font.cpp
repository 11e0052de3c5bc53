/*
 * Gives a character its advance by choosing the wide or the normal factor from its code-point
 * range and multiplying by the size; characters below U+0020 and sizes under 1 give 0.
 */
#include "platform/widgets/Font.h"

namespace Toolkit
{
bool SyntheticFont::IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x1F300 && c <= 0x1FAFF) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

float SyntheticFont::Advance(char32_t character, int32_t size) const
{
    if (character < 0x20 || size <= 0)
        return 0;
    return (IsWide(character) ? _wideAdvance : _advance) * static_cast<float>(size);
}
}  // namespace Toolkit

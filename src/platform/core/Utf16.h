#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Texts are UTF-8; where the client counts, indexes or cuts characters it works on UTF-16 code units,
// as the peers and files it talks to do. Invalid UTF-8 reads as U+FFFD for each bad sequence; a lone
// surrogate in UTF-16 writes as U+FFFD. No function here splits a surrogate pair.
namespace Utf16
{
constexpr std::size_t npos = static_cast<std::size_t>(-1);
constexpr char32_t ReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool IsSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}
// The code point of a high surrogate followed by a low one.
constexpr char32_t CombineSurrogates(char32_t high, char32_t low)
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Appends the UTF-8 form of a code point. A surrogate or a value past U+10FFFF has none and
// appends U+FFFD. Inline: the JSON parser calls it for every escape it decodes.
inline void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80)
    {
        out.push_back(static_cast<char>(codePoint));
        return;
    }
    if (IsSurrogate(codePoint) || codePoint > 0x10FFFF)
        codePoint = ReplacementCharacter;
    if (codePoint < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else if (codePoint < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view units);

// The text with every invalid sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);

// Length in UTF-16 code units.
std::size_t Length(std::string_view text);

// At most maxUnits units from the start; a pair that would be split is left out whole.
std::string Cut(std::string_view text, std::size_t maxUnits);

// Units [start, start + count), clamped to the text; a pair split at either edge is left out.
std::string Substring(std::string_view text, std::size_t start, std::size_t count = npos);

std::vector<char16_t> Units(std::string_view text);

// Calls visit(char16_t) for each unit in order.
void ForEachUnit(std::string_view text, void (*visit)(void* context, char16_t unit), void* context);

template <typename F>
requires std::is_invocable_v<F&, char16_t>
void ForEachUnit(std::string_view text, F&& visit)
{
    using Visitor = std::remove_reference_t<F>;
    ForEachUnit(
        text, [](void* context, char16_t unit) { (*static_cast<Visitor*>(context))(unit); },
        const_cast<void*>(static_cast<const void*>(&visit)));
}
}  // namespace Utf16

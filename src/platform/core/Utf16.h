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

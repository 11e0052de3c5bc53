#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/JSONNode.h"

namespace SimpleJson
{
// Entry point of the lenient parser. It accepts both quote kinds, bare tokens (numbers, true,
// false, null and unquoted keys stay bare text), drops line breaks everywhere and blanks outside
// quotes, ignores empty elements ("[1,,2]") and does not match bracket kinds ("[1}" closes).
// The result is the first complete top-level value; anything after it is ignored.
//
// A text source is UTF-8 (invalid sequences become U+FFFD); a byte source gives each byte as the
// character with that code (no multi-byte decoding).
class JSON
{
public:
    // Deepest nesting of objects and arrays accepted, and written.
    static constexpr int32_t MaxDepth = 512;

    // The root node, or null for an empty or blank source. Malformed input (too many closing
    // brackets, unbalanced quotes, a value never closed, nesting deeper than MaxDepth, a broken
    // \u escape) also gives null, with the reason logged as an error.
    static JSONNodePtr Parse(std::string_view text);
    static JSONNodePtr Parse(std::span<const uint8_t> bytes);
    static JSONNodePtr Parse(const std::vector<uint8_t>& bytes)
    {
        return Parse(std::span<const uint8_t>(bytes));
    }

    // As Parse, without logging: false with the reason ("JSON Parse: Too many closing brackets",
    // "JSON Parse: Quotation marks seems to be messed up.", ...) for malformed input. For callers
    // that keep their previous document when a new one is rejected.
    static bool TryParse(std::string_view text, JSONNodePtr& result, std::string& error);
    static bool TryParse(std::span<const uint8_t> bytes, JSONNodePtr& result, std::string& error);
};
}  // namespace SimpleJson

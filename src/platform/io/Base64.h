#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace IO
{
// Standard Base64 (RFC 4648 alphabet, with padding).
class Base64
{
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    // Nothing for text that is not whole, padded Base64 of the standard alphabet. White space
    // (as a line break at the end of a file) is ignored.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};
}  // namespace IO

#pragma once

#include <cstdint>
#include <string_view>

namespace Utils
{
// Small pure utilities shared by the game code and the static dictionary.
class Helper
{
public:
    // A 32-bit hash of the text's UTF-16 code units that is the same in every process and on
    // every platform: the dictionary file keys its sectors by it, so writer and reader agree.
    // The UTF-8 form converts to UTF-16 first (invalid sequences count as U+FFFD).
    static int32_t GetDeterministicHashCode(std::string_view text);
    static int32_t GetDeterministicHashCode(std::u16string_view units);
};
}  // namespace Utils

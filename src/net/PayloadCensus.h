#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Server
{
// A quick count, before parsing, of what a payload would parse into: the messages (objects at
// the top of an array, or a top-level object) and the values (every object, array and scalar,
// keys aside). It follows the lenient parser's reading of quotes, escapes and separators, and
// errs on the high side, so a payload that passes cannot expand past what the counts allow.
struct PayloadCensus
{
    std::size_t Messages = 0;
    std::size_t Values = 0;

    // Stops counting once either count passes its limit (the census is then over the limit).
    static PayloadCensus Of(std::string_view text, std::size_t messageLimit = SIZE_MAX,
                            std::size_t valueLimit = SIZE_MAX);
};
}  // namespace Server

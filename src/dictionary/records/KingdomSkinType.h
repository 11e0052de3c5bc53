#pragma once

#include <cstdint>

namespace DictionaryInfo
{
// The kind of map a kingdom shows.
enum class KingdomSkinType : int32_t
{
    Undefined = 0,
    Default = 1,
    Throne = 2,
    Penalty = 3,
    Stronghold = 4,
};
}  // namespace DictionaryInfo

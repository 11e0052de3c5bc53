#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// What happens to a sound requested while another of its group plays. Only Exclusive, Inclusive,
// LikeMusic and Loop have a group; requests for the others are dropped.
enum class SoundManagerGroupType : int32_t
{
    Undefined = 0,
    Exclusive = 1,
    Inclusive = 2,
    LikeMusic = 3,
    Ambient = 4,
    Loop = 5,
};

// Equality and hash of the group dictionary: the integer value.
struct SoundManagerGroupTypeComparer
{
    bool operator()(SoundManagerGroupType a, SoundManagerGroupType b) const
    {
        return static_cast<int32_t>(a) == static_cast<int32_t>(b);
    }
    size_t operator()(SoundManagerGroupType type) const
    {
        return std::hash<int32_t>{}(static_cast<int32_t>(type));
    }
};

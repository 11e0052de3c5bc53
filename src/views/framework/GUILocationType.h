#pragma once

#include <cstdint>

// Which map screen the interface shows.
enum class GUILocationType : int32_t
{
    Undefined = 0,
    City = 1,
    World = 2,
    Kingdoms = 3,
    AllianceCity = 4,
    MiniMap = 5,
    Rorerod = 6,
    Mead = 7,
    LoadScreen = 100,
};

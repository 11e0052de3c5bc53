#pragma once

#include <cstdint>

namespace DictionaryInfo
{
// The kinds of alliance-city buildings.
enum class AllianceBuildingType : int32_t
{
    Undefined = 0,
    Center = 1,
    Store = 2,
    FoodConversion = 3,
    WoodConversion = 4,
    StoneConversion = 5,
    MetalConversion = 6,
    SilverConversion = 7,
    College = 8,
    Cannon = 9,
    Forge = 10,
    OdinTower = 11,
    Trap = 12,
};
}  // namespace DictionaryInfo

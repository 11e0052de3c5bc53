#pragma once

#include <cstdint>

namespace DictionaryInfo
{
// The kinds of city buildings.
enum class BuildingType : int32_t
{
    Undefined = 0,
    Castle = 1,
    Academy = 2,
    CommandCenter = 3,
    Embassy = 4,
    Storage = 5,
    Watchtower = 6,
    Wall = 7,
    Forge = 8,
    Market = 9,
    Barracks = 10,
    Food = 11,
    Wood = 12,
    Stone = 13,
    Metal = 14,
    Manor = 15,
    PalaceWarrior = 16,
    Hospital = 17,
    MilitaryBlock = 18,
    Jewelry = 19,
    Council = 20,
    RuneShop = 21,
    UnitsImprover = 22,
    Pantheon = 23,
};
}  // namespace DictionaryInfo

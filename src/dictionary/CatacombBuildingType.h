#pragma once

#include <cstdint>

namespace DictionaryInfo
{
// The buildings of the dungeon mode.
enum class CatacombBuildingType : int32_t
{
    Undefined = 0,
    RorerodDungeon = 1,
    RorerodForge = 2,
    RorerodHallOfDefender = 3,
    RorerodStore = 4,
};
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>

namespace Quorvel::Norveks::Server::API::Dictionary
{
// The kinds of map locations; sent as the number ("lid").
enum class LocationType : int32_t
{
    Undefined = 0,
    Empty = 1,
    Land = 2,
    City = 3,
    Wood = 4,
    Stone = 5,
    Metal = 6,
    Food = 7,
    Silver = 8,
    Gold = 9,
    Wonder = 10,
    Monstr = 11,
    WoodLair = 12,
    StoneLair = 13,
    MetalLair = 14,
    FoodLair = 15,
    SilverLair = 16,
    GoldLair = 17,
    CityPhantom = 18,
    GoldKb = 19,
    AllianceCity = 20,
    AllianceCityDummy = 21,
    AllianceCityWall = 22,
    Throne = 23,
    ThroneFort = 24,
    NpcTower = 25,
    PenaltyTower = 26,
    PenaltyTowerDummy = 27,
    StrongholdTower = 28,
    StrongholdTowerDummy = 29,
    CityForeignPhantom = 30,
    Barbarian = 31,
    AllianceTower = 32,
    HoneyTower = 33,
};
}  // namespace Quorvel::Norveks::Server::API::Dictionary

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvel::Norveks::Server::API::Dictionary
{
// The kind of a present (an award of the dictionary or a present the server sends).
enum class PresentType : int32_t
{
    Undefined = 0,
    Xp = 1,
    Money = 2,
    Item = 3,
    Resource = 4,
    Unit = 5,
    Material = 6,
    VipPoints = 7,
    LoyaltyPoints = 8,
    ValorPoints = 9,
    Jewelry = 10,
    SelfContainer = 11,
    AllyContainer = 12,
    AllianceResource = 13,
    Rune = 14,
    RuneFragment = 15,
    Armor = 16,
    Pass = 17,
    CatacombArmor = 18,
    CatacombMaterial = 19,
    CatacombXp = 20,
    HeroSkin = 21,
    CitySkin = 22,
    MegaRune = 23,
    MultiBattlePass = 24,
    MegaRunePreset = 25,
    MarchSkin = 26,
    Doubloon = 27,
    Coins = 28,
    GameAchievement = 29,
};

// The member's name; a value without one prints as its number.
std::string_view NameOf(PresentType value);
std::string ToFormatString(PresentType value, std::string_view format);
}  // namespace Quorvel::Norveks::Server::API::Dictionary

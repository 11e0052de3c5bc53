#include "net/PresentType.h"

#include <array>

namespace Quorvel::Norveks::Server::API::Dictionary
{
namespace
{
constexpr std::array<std::string_view, 30> Names = {
    "Undefined",
    "Xp",
    "Money",
    "Item",
    "Resource",
    "Unit",
    "Material",
    "VipPoints",
    "LoyaltyPoints",
    "ValorPoints",
    "Jewelry",
    "SelfContainer",
    "AllyContainer",
    "AllianceResource",
    "Rune",
    "RuneFragment",
    "Armor",
    "Pass",
    "CatacombArmor",
    "CatacombMaterial",
    "CatacombXp",
    "HeroSkin",
    "CitySkin",
    "MegaRune",
    "MultiBattlePass",
    "MegaRunePreset",
    "MarchSkin",
    "Doubloon",
    "Coins",
    "GameAchievement",
};
}  // namespace

std::string_view NameOf(PresentType value)
{
    const auto index = static_cast<int32_t>(value);
    if (index < 0 || index >= static_cast<int32_t>(Names.size()))
        return {};
    return Names[static_cast<size_t>(index)];
}

std::string ToFormatString(PresentType value, std::string_view)
{
    const auto name = NameOf(value);
    return name.empty() ? std::to_string(static_cast<int32_t>(value)) : std::string(name);
}
}  // namespace Quorvel::Norveks::Server::API::Dictionary

#pragma once

#include <cstdint>

namespace Quorvel::Norveks::Server::API::Dictionary
{
// The kind of a precondition of obtaining something.
enum class RequirementType : int32_t
{
    Undefined = 0,
    Building = 1,
    Research = 2,
    HeroSkill = 3,
    AllianceBuilding = 4,
    AllianceResearch = 5,
    AllianceCityRecipe = 6,
    CounselorSkill = 7,
    CounselorLevel = 8,
    Boost = 9,
    UnitsImprove = 10,
    HeroLevel = 11,
    SpecialSkill = 12,
    StoneEffect = 13,
    AllianceTrapResearch = 14,
    EffectResearch = 15,
    AllianceTrophyHallResearch = 16,
    AllianceTrophyHallResearchesCount = 17,
};
}  // namespace Quorvel::Norveks::Server::API::Dictionary

#include "dictionary/records/RequirementBase.h"

#include "dictionary/records/AllianceBuildingRequirement.h"
#include "dictionary/records/AllianceCityRecipeRequirement.h"
#include "dictionary/records/AllianceCityTrapResearchRequirement.h"
#include "dictionary/records/AllianceResearchRequirement.h"
#include "dictionary/records/BuildingRequirement.h"
#include "dictionary/records/CounselorLevelRequirement.h"
#include "dictionary/records/CounselorSkillRequirement.h"
#include "dictionary/records/EffectResearchRequirement.h"
#include "dictionary/records/HeroSkillRequirement.h"
#include "dictionary/records/HumanLevelRequirement.h"
#include "dictionary/records/ResearchRequirement.h"
#include "dictionary/records/SpecialResearchRequirement.h"
#include "dictionary/records/StoneEffectRequirement.h"
#include "dictionary/records/TrophyHallResearchesCountRequirement.h"
#include "dictionary/records/UnitImproveRequirement.h"

namespace DictionaryInfo
{
using Api::RequirementType;

std::shared_ptr<RequirementBase> RequirementBase::Serializer::Create(int32_t code)
{
    switch (static_cast<RequirementType>(code))
    {
        case RequirementType::Building:
            return std::make_shared<BuildingRequirement>();
        case RequirementType::Research:
            return std::make_shared<ResearchRequirement>();
        case RequirementType::HeroSkill:
            return std::make_shared<HeroSkillRequirement>();
        case RequirementType::AllianceBuilding:
            return std::make_shared<AllianceBuildingRequirement>();
        case RequirementType::AllianceResearch:
            return std::make_shared<AllianceResearchRequirement>();
        case RequirementType::AllianceCityRecipe:
            return std::make_shared<AllianceCityRecipeRequirement>();
        case RequirementType::CounselorSkill:
            return std::make_shared<CounselorSkillRequirement>();
        case RequirementType::CounselorLevel:
            return std::make_shared<CounselorLevelRequirement>();
        case RequirementType::UnitsImprove:
            return std::make_shared<UnitImproveRequirement>();
        case RequirementType::HeroLevel:
            return std::make_shared<HumanLevelRequirement>();
        case RequirementType::SpecialSkill:
            return std::make_shared<SpecialResearchRequirement>();
        case RequirementType::StoneEffect:
            return std::make_shared<StoneEffectRequirement>();
        case RequirementType::AllianceTrapResearch:
            return std::make_shared<AllianceCityTrapResearchRequirement>();
        case RequirementType::EffectResearch:
            return std::make_shared<EffectResearchRequirement>();
        case RequirementType::AllianceTrophyHallResearchesCount:
            return std::make_shared<TrophyHallResearchesCountRequirement>();
        default:
            // Undefined, boosts, single trophy-hall researches and anything newer.
            return nullptr;
    }
}
}  // namespace DictionaryInfo

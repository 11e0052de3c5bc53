#include "net/SpecialSkillHelper.h"

namespace Quorvel::Norveks::Server::API::SpecialSkills
{
int32_t SpecialSkillHelper::GetGroupBySpecialSkillCategory(SpecialSkillCategory category)
{
    const auto value = static_cast<int32_t>(category);
    if (value >= static_cast<int32_t>(SpecialSkillCategory::Attack) &&
        value <= static_cast<int32_t>(SpecialSkillCategory::Defence))
        return 1;
    if (value >= static_cast<int32_t>(SpecialSkillCategory::Attack2) &&
        value <= static_cast<int32_t>(SpecialSkillCategory::Capturable))
        return 2;
    if (value >= static_cast<int32_t>(SpecialSkillCategory::UpgradeT9) &&
        value <= static_cast<int32_t>(SpecialSkillCategory::DefenceAndHealth))
        return 3;
    return 0;
}
}  // namespace Quorvel::Norveks::Server::API::SpecialSkills

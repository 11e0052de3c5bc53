#pragma once

#include <cstdint>

#include "net/SpecialSkillCategory.h"

namespace Quorvel::Norveks::Server::API::SpecialSkills
{
class SpecialSkillHelper
{
public:
    // The research stage of a category: 1, 2 or 3; 0 for Undefined and unknown values.
    static int32_t GetGroupBySpecialSkillCategory(SpecialSkillCategory category);
};
}  // namespace Quorvel::Norveks::Server::API::SpecialSkills

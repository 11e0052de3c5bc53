#pragma once

#include <cstdint>

namespace Quorvel::Norveks::Server::API::SpecialSkills
{
enum class SpecialSkillCategory : int32_t
{
    Undefined = 0,
    Attack = 1,
    Assault = 2,
    Defence = 3,
    Attack2 = 4,
    City = 5,
    Defence2 = 6,
    Health = 7,
    UpgradeT8 = 8,
    Capturable = 9,
    UpgradeT9 = 10,
    City2 = 11,
    Capturable2 = 12,
    Hero = 13,
    Counselor = 14,
    Damage3 = 15,
    DefenceAndHealth = 16,
};
}  // namespace Quorvel::Norveks::Server::API::SpecialSkills

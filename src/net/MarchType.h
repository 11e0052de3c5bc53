#pragma once

#include <cstdint>

namespace Quorvel::Norveks::Server::API::Dictionary
{
// The kinds of marches; sent as the number ("mid").
enum class MarchType : int32_t
{
    Undefined = 0,
    Attack = 1,
    Spy = 2,
    Reinforce = 3,
    Support = 4,
    AssaultCreator = 5,
    AssaultJoin = 6,
    AssaultMemberAttack = 7,
    AssaultCreatorAttack = 8,
    HeroMonster = 9,
    AllianceSupport = 10,
    CounselorMonster = 11,
    StudyAttack = 12,
    StudyHeroMonster = 13,
    BarbarianAttack = 14,
    BarbarianSpy = 15,
    StudyBarbarianAttack = 16,
    HoneyAttack = 17,
    HoneySpy = 18,
    HoneyReinforce = 19,
};
}  // namespace Quorvel::Norveks::Server::API::Dictionary

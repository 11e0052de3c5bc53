#pragma once

#include <cstdint>

namespace Quorvel::Norveks::Server::API::Dictionary
{
// The kind of an effect: which targets it names.
enum class EffectType : int32_t
{
    Undefined = 0,
    Default = 1,
    Resource = 2,
    Battle = 3,
    Mining = 4,
    Hero = 5,
    Unit = 6,
    March = 7,
    Task = 8,
    Stone = 9,
    CatacombDefault = 10,
    CatacombUnitStat = 11,
    CatacombBattle = 12,
    Process = 13,
    BoostTrigger = 14,
};
}  // namespace Quorvel::Norveks::Server::API::Dictionary

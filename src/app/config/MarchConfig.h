#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/BaseConfig.h"
#include "data/DataField.h"
#include "dictionary/records/KingdomSkinType.h"

namespace Configs
{
namespace MapConfig
{
// Key "march" inside "kingdomMap": march animations on the kingdom map.
class MarchConfig : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    CONFIG_FIELD(bool, MonsterToLairEffectDeathAnimationEnabled, "monsterToLairEffectDeathAnimation", true)
    CONFIG_FIELD(bool, ContinuousMarchAnimationsEnabled, "continuousMarchAnimations", true)
    // The walk-forward state uses 1 when there is no value.
    CONFIG_OPTIONAL(float, ContinuousMarchAnimationJumpTimeFactor, "continuousMarchAnimationJumpTimeFactor")
    CONFIG_OPTIONAL(float, ContinuousMarchAnimationJumpTimeHeroMonsterFactor,
                    "continuousMarchAnimationJumpTimeHeroMonsterFactor")
    CONFIG_FIELD(bool, AttackContinuousMarchAnimationsEnabled, "attackContinuousMarchAnimations", true)
    CONFIG_FIELD(bool, HeroAttackContinuousMarchAnimationsEnabled, "heroAttackContinuousMarchAnimations",
                 true)
    CONFIG_FIELD(bool, BarbarianAttackContinuousMarchAnimationsEnabled,
                 "barbarianAttackContinuousMarchAnimations", true)
    CONFIG_FIELD(bool, IsFightingWorkExclusivelyEnabled, "isFightingWorkExclusively", true)

    // "enemyMarchUpdateDelayMs_" and the skin number.
    static std::string GetEnemyMarchUpdateDelayKey(DictionaryInfo::KingdomSkinType skin);
    // Update period of the enemy-march buffer for the skin, in milliseconds; nothing when unset.
    std::optional<int32_t> GetEnemyMarchUpdateDelayMilliseconds(DictionaryInfo::KingdomSkinType skin) const;
};
}  // namespace MapConfig
}  // namespace Configs

#pragma once

#include <cstdint>

#include "dictionary/records/RequirementBase.h"

namespace DictionaryInfo
{
// A stone effect giving a bonus (0 in the stone type or class of an effect matches any).
class StoneEffectRequirement : public RequirementBase
{
public:
    StoneEffectRequirement() : RequirementBase(Api::RequirementType::StoneEffect) {}

    Api::StoneType StoneType{};
    Api::MaterialClassType ClassType{};
    Api::EffectBonusType EffectBonusType{};

    template <class V>
    void Describe(V& v)
    {
        RequirementBase::Describe(v);
        v.Int(StoneType, Serialization::Form::U8, "stoneType", "StoneType");
        v.Int(ClassType, Serialization::Form::U8, "c", "ClassType");
        v.Int(EffectBonusType, Serialization::Form::U8, "bonusType", "EffectBonusType");
    }
    SERIALIZABLE_RECORD(StoneEffectRequirement)
};
}  // namespace DictionaryInfo

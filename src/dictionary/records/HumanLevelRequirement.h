#pragma once

#include <cstdint>

#include "dictionary/records/RequirementBase.h"

namespace DictionaryInfo
{
// The hero at a level; the base of the counselor and skill kinds.
class HumanLevelRequirement : public RequirementBase
{
public:
    HumanLevelRequirement() : RequirementBase(Api::RequirementType::HeroLevel) {}
    explicit HumanLevelRequirement(Api::RequirementType type) : RequirementBase(type) {}

    int32_t Level = 0;

    template <class V>
    void Describe(V& v)
    {
        RequirementBase::Describe(v);
        v.Int(Level, Serialization::Form::U8, "l", "Level");
    }
    SERIALIZABLE_RECORD(HumanLevelRequirement)
};
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>

#include "dictionary/records/HumanLevelRequirement.h"

namespace DictionaryInfo
{
// A skill at a level; the base of the hero and counselor skill kinds.
class HumanSkillRequirement : public HumanLevelRequirement
{
public:
    HumanSkillRequirement() = default;
    explicit HumanSkillRequirement(Api::RequirementType type) : HumanLevelRequirement(type) {}

    int32_t SkillId = 0;

    template <class V>
    void Describe(V& v)
    {
        HumanLevelRequirement::Describe(v);
        v.Int(SkillId, Serialization::Form::I16, "s",
              Serialization::StatName::Fixed("HumanSkillRequirement.SkillId"));
    }
    SERIALIZABLE_RECORD(HumanSkillRequirement)
};
}  // namespace DictionaryInfo

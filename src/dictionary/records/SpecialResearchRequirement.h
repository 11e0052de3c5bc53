#pragma once

#include <cstdint>

#include "dictionary/records/RequirementBase.h"

namespace DictionaryInfo
{
// A special research at a level.
class SpecialResearchRequirement : public RequirementBase
{
public:
    SpecialResearchRequirement() : RequirementBase(Api::RequirementType::SpecialSkill) {}

    int32_t SpecialResearchId = 0;
    int32_t Level = 0;

    template <class V>
    void Describe(V& v)
    {
        RequirementBase::Describe(v);
        v.Int(SpecialResearchId, Serialization::Form::I16, "s", "SpecialResearchId");
        v.Int(Level, Serialization::Form::U8, "skillLevel", "Level");
    }
    SERIALIZABLE_RECORD(SpecialResearchRequirement)
};
}  // namespace DictionaryInfo

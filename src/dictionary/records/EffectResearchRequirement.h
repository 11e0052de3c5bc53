/*
 * Requires a research, named by id, to have reached a level, and stores both behind the base
 * requirement's fields.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/RequirementBase.h"

namespace DictionaryInfo
{
// An effect research at a level.
class EffectResearchRequirement : public RequirementBase
{
public:
    EffectResearchRequirement() : RequirementBase(Api::RequirementType::EffectResearch) {}

    int32_t ResearchId = 0;
    int32_t Level = 0;

    template <class V>
    void Describe(V& v)
    {
        // Base fields lead in the binary layout, so this call has to stay first.
        RequirementBase::Describe(v);
        v.Int(ResearchId, Serialization::Form::I16, "researchId", "ResearchId");
        // One byte in binary form, so levels above 255 do not fit.
        v.Int(Level, Serialization::Form::U8, "l", "Level");
    }
    SERIALIZABLE_RECORD(EffectResearchRequirement)
};
}  // namespace DictionaryInfo

/*
 * Describes a requirement for an alliance-city trap research at a level. The constructor fixes the
 * type code, and Describe runs the shared requirement part before the id and the level, so both
 * forms keep one field order.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/RequirementBase.h"

namespace DictionaryInfo
{
// An alliance-city trap research at a level.
class AllianceCityTrapResearchRequirement : public RequirementBase
{
public:
    AllianceCityTrapResearchRequirement() : RequirementBase(Api::RequirementType::AllianceTrapResearch) {}

    int32_t ResearchId = 0;
    int32_t Level = 0;

    template <class V>
    void Describe(V& v)
    {
        RequirementBase::Describe(v);
        v.Int(ResearchId, Serialization::Form::U8, "researchId", "ResearchId");
        v.Int(Level, Serialization::Form::U8, "l", "Level");
    }
    SERIALIZABLE_RECORD(AllianceCityTrapResearchRequirement)
};
}  // namespace DictionaryInfo

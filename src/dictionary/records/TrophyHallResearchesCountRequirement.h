#pragma once

#include <cstdint>

#include "dictionary/records/RequirementBase.h"

namespace DictionaryInfo
{
// How many trophy-hall researches must be at their highest level.
class TrophyHallResearchesCountRequirement : public RequirementBase
{
public:
    TrophyHallResearchesCountRequirement()
        : RequirementBase(Api::RequirementType::AllianceTrophyHallResearchesCount)
    {
    }

    int32_t Count = 0;

    template <class V>
    void Describe(V& v)
    {
        RequirementBase::Describe(v);
        v.Int(Count, Serialization::Form::U8, "count", "Count");
    }
    SERIALIZABLE_RECORD(TrophyHallResearchesCountRequirement)
};
}  // namespace DictionaryInfo

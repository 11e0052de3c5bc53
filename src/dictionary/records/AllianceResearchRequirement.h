/*
 * Describes a requirement for an alliance-city research at a level. The research is kept as an
 * enumeration value, not as a plain id, and Describe places it between the shared requirement part
 * and the level.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/RequirementBase.h"

namespace DictionaryInfo
{
// An alliance-city research at a level.
class AllianceResearchRequirement : public RequirementBase
{
public:
    AllianceResearchRequirement() : RequirementBase(Api::RequirementType::AllianceResearch) {}

    Api::AllianceResearchType ResearchType{};
    int32_t Level = 0;

    template <class V>
    void Describe(V& v)
    {
        RequirementBase::Describe(v);
        v.Int(ResearchType, Serialization::Form::U8, "r", "ResearchType");
        v.Int(Level, Serialization::Form::U8, "l", "Level");
    }
    SERIALIZABLE_RECORD(AllianceResearchRequirement)
};
}  // namespace DictionaryInfo

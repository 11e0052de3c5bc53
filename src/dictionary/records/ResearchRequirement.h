#pragma once

#include <cstdint>

#include "dictionary/records/RequirementBase.h"

namespace DictionaryInfo
{
// A research at a level.
class ResearchRequirement : public RequirementBase
{
public:
    ResearchRequirement() : RequirementBase(Api::RequirementType::Research) {}

    Api::ResearchType ResearchType{};
    int32_t Level = 0;

    template <class V>
    void Describe(V& v)
    {
        RequirementBase::Describe(v);
        v.Int(ResearchType, Serialization::Form::I16, "r", "ResearchType");
        v.Int(Level, Serialization::Form::U8, "l", "Level");
    }
    SERIALIZABLE_RECORD(ResearchRequirement)
};
}  // namespace DictionaryInfo

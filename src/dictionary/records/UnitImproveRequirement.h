#pragma once

#include <cstdint>

#include "dictionary/records/RequirementBase.h"

// A unit improvement at a level.
class UnitImproveRequirement : public DictionaryInfo::RequirementBase
{
public:
    UnitImproveRequirement()
        : DictionaryInfo::RequirementBase(DictionaryInfo::Api::RequirementType::UnitsImprove)
    {
    }

    int32_t ImproveId = 0;
    int32_t Level = 0;

    template <class V>
    void Describe(V& v)
    {
        DictionaryInfo::RequirementBase::Describe(v);
        v.Int(ImproveId, Serialization::Form::U8, "ii", "ImproveId");
        v.Int(Level, Serialization::Form::U8, "il", "Level");
    }
    SERIALIZABLE_RECORD(UnitImproveRequirement)
};

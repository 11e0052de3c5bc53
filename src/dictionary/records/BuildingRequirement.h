#pragma once

#include <cstdint>

#include "dictionary/records/RequirementBase.h"
#include "dictionary/tables/BuildingType.h"

namespace DictionaryInfo
{
// How many buildings of an id at a level or higher a city of a kind needs.
class BuildingRequirement : public RequirementBase
{
public:
    BuildingRequirement() : RequirementBase(Api::RequirementType::Building) {}

    Api::CityType CityType{};
    int32_t BuildingId = 0;
    DictionaryInfo::BuildingType BuildingType{};
    int32_t Level = 0;
    int32_t Count = 0;

    template <class V>
    void Describe(V& v)
    {
        RequirementBase::Describe(v);
        v.Int(CityType, Serialization::Form::U8, "c", "CityType");
        v.Int(BuildingId, Serialization::Form::U8, "bi", "BuildingId");
        v.Int(BuildingType, Serialization::Form::U8, "bt", "BuildingType");
        v.Int(Level, Serialization::Form::U8, "l", "Level");
        v.Int(Count, Serialization::Form::U8, "count", "Count");
    }
    SERIALIZABLE_RECORD(BuildingRequirement)
};
}  // namespace DictionaryInfo

/*
 * Describes a requirement on an alliance-city building once, through a visitor that serves both
 * the JSON and the binary form. Describe runs the shared requirement part first and then the
 * building's own fields, in a fixed order that readers and writers share.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/RequirementBase.h"

namespace DictionaryInfo
{
// An alliance-city building at a level.
class AllianceBuildingRequirement : public RequirementBase
{
public:
    AllianceBuildingRequirement() : RequirementBase(Api::RequirementType::AllianceBuilding) {}

    int32_t BuildingId = 0;
    Api::AllianceBuildingType BuildingType{};
    int32_t Level = 0;

    template <class V>
    void Describe(V& v)
    {
        RequirementBase::Describe(v);
        v.Int(BuildingId, Serialization::Form::U8, "bi", "BuildingId");
        v.Int(BuildingType, Serialization::Form::U8, "bt", "BuildingType");
        v.Int(Level, Serialization::Form::U8, "l", "Level");
    }
    SERIALIZABLE_RECORD(AllianceBuildingRequirement)
};
}  // namespace DictionaryInfo

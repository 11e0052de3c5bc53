/*
 * Adds a counselor id to the level requirement it inherits, reading and writing it after the base
 * fields.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/HumanLevelRequirement.h"

namespace DictionaryInfo
{
// A counselor at a level.
class CounselorLevelRequirement : public HumanLevelRequirement
{
public:
    CounselorLevelRequirement() : HumanLevelRequirement(Api::RequirementType::CounselorLevel) {}
    explicit CounselorLevelRequirement(Api::RequirementType type) : HumanLevelRequirement(type) {}

    int32_t CounselorId = 0;

    template <class V>
    void Describe(V& v)
    {
        // The base part comes first: binary fields are found by position, so reordering these
        // calls would misread existing data.
        HumanLevelRequirement::Describe(v);
        v.Int(CounselorId, Serialization::Form::U8, "c", "CounselorId");
    }
    SERIALIZABLE_RECORD(CounselorLevelRequirement)
};
}  // namespace DictionaryInfo

/*
 * Narrows an inherited skill requirement to one counselor by adding an id behind the base fields.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/HumanSkillRequirement.h"

namespace DictionaryInfo
{
// A skill of one counselor at a level.
class CounselorSkillRequirement : public HumanSkillRequirement
{
public:
    CounselorSkillRequirement() : HumanSkillRequirement(Api::RequirementType::CounselorSkill) {}
    explicit CounselorSkillRequirement(Api::RequirementType type) : HumanSkillRequirement(type) {}

    int32_t CounselorId = 0;

    template <class V>
    void Describe(V& v)
    {
        // Keep this ahead of the id, because the binary form has no names to match fields by, just
        // their order.
        HumanSkillRequirement::Describe(v);
        v.Int(CounselorId, Serialization::Form::U8, "c", "CounselorId");
    }
    SERIALIZABLE_RECORD(CounselorSkillRequirement)
};
}  // namespace DictionaryInfo

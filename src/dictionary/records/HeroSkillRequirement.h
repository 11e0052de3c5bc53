/*
 * Fixes the requirement type to HeroSkill by default and adds no field, so its serialized form is
 * what HumanSkillRequirement describes: the base fields, the level, then the skill id.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/HumanSkillRequirement.h"

namespace DictionaryInfo
{
// A hero skill at a level.
class HeroSkillRequirement : public HumanSkillRequirement
{
public:
    HeroSkillRequirement() : HumanSkillRequirement(Api::RequirementType::HeroSkill) {}
    explicit HeroSkillRequirement(Api::RequirementType type) : HumanSkillRequirement(type) {}

    template <class V>
    void Describe(V& v)
    {
        HumanSkillRequirement::Describe(v);
    }
    SERIALIZABLE_RECORD(HeroSkillRequirement)
};
}  // namespace DictionaryInfo

/*
 * Describes a requirement for one alliance-city recipe, given by its id alone with no level.
 * Describe runs the shared requirement part before the id, which takes one byte in the binary
 * form.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/RequirementBase.h"

namespace DictionaryInfo
{
// A recipe the alliance city must have.
class AllianceCityRecipeRequirement : public RequirementBase
{
public:
    AllianceCityRecipeRequirement() : RequirementBase(Api::RequirementType::AllianceCityRecipe) {}

    int32_t RecipeId = 0;

    template <class V>
    void Describe(V& v)
    {
        RequirementBase::Describe(v);
        v.Int(RecipeId, Serialization::Form::U8, "r", "RecipeId");
    }
    SERIALIZABLE_RECORD(AllianceCityRecipeRequirement)
};
}  // namespace DictionaryInfo

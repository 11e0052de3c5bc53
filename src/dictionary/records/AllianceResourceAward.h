/*
 * Describes an award of one alliance-city resource. Describe has the base handle the type code and
 * the amount, under the JSON key "v", before the resource type, and callers read the type through
 * the AllianceResource override.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// An amount of an alliance-city resource.
class AllianceResourceAward : public AwardBase
{
public:
    AllianceResourceAward() : AwardBase(Api::PresentType::AllianceResource) {}

    Api::AllianceResourceType AllianceResource() const override { return _allianceResource; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "v");
        v.Int(_allianceResource, Serialization::Form::U8, "r", "AllianceResource");
    }
    SERIALIZABLE_RECORD(AllianceResourceAward)

private:
    Api::AllianceResourceType _allianceResource{};
};
}  // namespace DictionaryInfo

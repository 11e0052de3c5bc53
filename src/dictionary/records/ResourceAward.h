#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// An amount of a city resource.
class ResourceAward : public AwardBase
{
public:
    ResourceAward() : AwardBase(Api::PresentType::Resource) {}

    Api::ResourceType Resource() const override { return _resource; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "v");
        v.Int(_resource, Serialization::Form::U8, "r", "Resource");
    }
    SERIALIZABLE_RECORD(ResourceAward)

private:
    Api::ResourceType _resource{};
};
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>
#include <string>

#include "dictionary/records/PriceBase.h"

namespace DictionaryInfo
{
// An amount of a city resource, or under the code AllianceResource of an alliance-city resource:
// the code chooses which of the two fields is read, written and set.
class ResourcePrice : public PriceBase
{
public:
    ResourcePrice() : PriceBase(Api::PriceType::Resource) {}

    Api::ResourceType ResourceType = Api::ResourceType::Undefined;
    Api::AllianceResourceType AllianceResourceType = Api::AllianceResourceType::Undefined;

    bool IsAllianceResource() const { return AllianceResourceType != Api::AllianceResourceType::Undefined; }
    // Stores the number in the field the code chooses.
    void FillResourceType(int32_t resourceType);

    std::string ToString() const override;

    template <class V>
    void Describe(V& v)
    {
        PriceBase::Describe(v);
        if (Type == Api::PriceType::AllianceResource)
            v.Int(AllianceResourceType, Serialization::Form::U8, "r", "AllianceResourceType");
        else
            v.Int(ResourceType, Serialization::Form::U8, "r", "ResourceType");
    }
    SERIALIZABLE_RECORD(ResourcePrice)
};
}  // namespace DictionaryInfo

#include "dictionary/records/ResourcePrice.h"

#include "platform/core/Format.h"

namespace DictionaryInfo
{
void ResourcePrice::FillResourceType(int32_t resourceType)
{
    if (Type == Api::PriceType::AllianceResource)
        AllianceResourceType = static_cast<Api::AllianceResourceType>(resourceType);
    else
        ResourceType = static_cast<Api::ResourceType>(resourceType);
}

std::string ResourcePrice::ToString() const
{
    if (AllianceResourceType != Api::AllianceResourceType::Undefined)
        return Format("{0} resourse of {1}", Value, AllianceResourceType);
    return Format("{0} resourse of {1}", Value, ResourceType);
}
}  // namespace DictionaryInfo

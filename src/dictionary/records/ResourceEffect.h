#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/records/Effect.h"

namespace DictionaryInfo
{
// A bonus to one resource.
class ResourceEffect : public Effect
{
public:
    ResourceEffect() : Effect(Api::EffectType::Resource) {}

    Api::ResourceType ResourceType{};

    void AppendHashValues(std::vector<int32_t>& values) const override
    {
        Effect::AppendHashValues(values);
        values.push_back(static_cast<int32_t>(ResourceType));
    }

    template <class V>
    void Describe(V& v)
    {
        Effect::Describe(v);
        v.Int(ResourceType, Serialization::Form::U8, "r", "ResourceType");
    }
    SERIALIZABLE_RECORD(ResourceEffect)
};
}  // namespace DictionaryInfo

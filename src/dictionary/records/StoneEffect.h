#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/records/Effect.h"

namespace DictionaryInfo
{
// A bonus of a stone of a type and quality.
class StoneEffect : public Effect
{
public:
    StoneEffect() : Effect(Api::EffectType::Stone) {}

    Api::StoneType StoneType{};
    Api::MaterialClassType ClassType{};

    void AppendHashValues(std::vector<int32_t>& values) const override
    {
        Effect::AppendHashValues(values);
        values.push_back(static_cast<int32_t>(StoneType));
        values.push_back(static_cast<int32_t>(ClassType));
    }

    template <class V>
    void Describe(V& v)
    {
        Effect::Describe(v);
        v.Int(StoneType, Serialization::Form::U8, "stoneType", "StoneType");
        v.Int(ClassType, Serialization::Form::U8, "c", "ClassType");
    }
    SERIALIZABLE_RECORD(StoneEffect)
};
}  // namespace DictionaryInfo

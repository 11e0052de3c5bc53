#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/records/Effect.h"

namespace DictionaryInfo
{
// A bonus to units of a type and tier.
class UnitEffect : public Effect
{
public:
    UnitEffect() : Effect(Api::EffectType::Unit) {}

    Api::UnitType UnitType{};
    Api::UnitTier UnitTier{};

    void AppendHashValues(std::vector<int32_t>& values) const override
    {
        Effect::AppendHashValues(values);
        values.push_back(static_cast<int32_t>(UnitType));
        values.push_back(static_cast<int32_t>(UnitTier));
    }

    template <class V>
    void Describe(V& v)
    {
        Effect::Describe(v);
        v.Int(UnitType, Serialization::Form::U8, "unitType", "UnitType");
        v.Int(UnitTier, Serialization::Form::U8, "unitTier", "UnitTier");
    }
    SERIALIZABLE_RECORD(UnitEffect)
};
}  // namespace DictionaryInfo

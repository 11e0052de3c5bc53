/*
 * Describes a trigger effect that sets off a boost. The boost type is added after the base part
 * both in Describe and in the hash values, so effects that differ only in their boost still give
 * different values.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/records/TriggerEffect.h"

namespace DictionaryInfo
{
// A boost set off by the listed actions.
class BoostTriggerEffect : public TriggerEffect
{
public:
    BoostTriggerEffect() : TriggerEffect(Api::EffectType::BoostTrigger) {}

    Api::BoostType BoostType{};

    void AppendHashValues(std::vector<int32_t>& values) const override
    {
        TriggerEffect::AppendHashValues(values);
        values.push_back(static_cast<int32_t>(BoostType));
    }

    template <class V>
    void Describe(V& v)
    {
        TriggerEffect::Describe(v);
        v.Int(BoostType, Serialization::Form::U8, "boostType", "BoostType");
    }
    SERIALIZABLE_RECORD(BoostTriggerEffect)
};
}  // namespace DictionaryInfo

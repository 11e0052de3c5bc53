#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/records/Effect.h"

namespace DictionaryInfo
{
// An effect set off by the listed actions; only the base of the boost trigger.
class TriggerEffect : public Effect
{
public:
    TriggerEffect() = default;
    explicit TriggerEffect(Api::EffectType type) : Effect(type) {}

    std::vector<Api::TriggerActionType> TriggerActionTypes;

    void AppendHashValues(std::vector<int32_t>& values) const override
    {
        Effect::AppendHashValues(values);
        AppendList(values, TriggerActionTypes);
    }

    template <class V>
    void Describe(V& v)
    {
        Effect::Describe(v);
        ByteList(v, TriggerActionTypes, "triggerTypes", "TriggerActionTypes", JsonOrder::Sorted);
    }
    SERIALIZABLE_RECORD(TriggerEffect)
};
}  // namespace DictionaryInfo

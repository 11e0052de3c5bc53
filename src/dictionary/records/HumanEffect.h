/*
 * Adds a hero type to an effect and passes it on twice, to the hash values and to the serialized
 * form.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/records/Effect.h"

namespace DictionaryInfo
{
// A bonus to a hero or a counselor.
class HumanEffect : public Effect
{
public:
    HumanEffect() : Effect(Api::EffectType::Hero) {}

    Api::HeroType HumanType{};

    void AppendHashValues(std::vector<int32_t>& values) const override
    {
        // The base values go in first, so the hero type follows them in the list.
        Effect::AppendHashValues(values);
        values.push_back(static_cast<int32_t>(HumanType));
    }

    template <class V>
    void Describe(V& v)
    {
        Effect::Describe(v);
        v.Int(HumanType, Serialization::Form::U8, "heroType", "HumanType");
    }
    SERIALIZABLE_RECORD(HumanEffect)
};
}  // namespace DictionaryInfo

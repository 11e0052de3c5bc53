/*
 * Narrows an effect to a mining type and a list of levels, both of which enter the hash values and
 * the serialized form after the base part.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/records/Effect.h"

namespace DictionaryInfo
{
// A bonus to one kind of mining, on locations of the listed levels.
class MiningEffect : public Effect
{
public:
    MiningEffect() : Effect(Api::EffectType::Mining) {}

    Api::MiningType MiningType{};
    std::vector<int32_t> Levels;

    void AppendHashValues(std::vector<int32_t>& values) const override
    {
        Effect::AppendHashValues(values);
        values.push_back(static_cast<int32_t>(MiningType));
        AppendList(values, Levels);
    }

    template <class V>
    void Describe(V& v)
    {
        Effect::Describe(v);
        v.Int(MiningType, Serialization::Form::U8, "miningType", "MiningType");
        // Levels are held as int32 but described as a byte list, and are requested in sorted order
        // for JSON.
        ByteList(v, Levels, "locationLevels", "Levels", JsonOrder::Sorted);
    }
    SERIALIZABLE_RECORD(MiningEffect)
};
}  // namespace DictionaryInfo

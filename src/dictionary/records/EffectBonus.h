#pragma once

#include <cstdint>
#include <memory>

#include "dictionary/serialization/JsonRead.h"
#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// An effect (by id) with the amount it gives in one level, skill, item or skin.
class EffectBonus : public ISerializable
{
public:
    EffectBonus() = default;
    EffectBonus(int32_t effectId, double value) : EffectId(effectId), Value(value) {}

    static std::shared_ptr<EffectBonus> Create(int32_t effectId, double value)
    {
        return std::make_shared<EffectBonus>(effectId, value);
    }
    // The float widened to a double as it is, not to the double nearest its decimal text.
    static std::shared_ptr<EffectBonus> Create(int32_t effectId, float value)
    {
        return std::make_shared<EffectBonus>(effectId, static_cast<double>(value));
    }

    int32_t EffectId = 0;
    double Value = 0;

    template <class V>
    void Describe(V& v)
    {
        v.Int(EffectId, Serialization::Form::I16, "ei",
              Serialization::StatName::Fixed("EffectBonus.EffectId"));
        if constexpr (V::IsJson)
        {
            // "v" when the object has it, else "ev".
            namespace JsonRead = Serialization::Json::JsonRead;
            const auto value = JsonRead::Member(v.Data(), "v");
            Value = JsonRead::Double(JsonRead::IsPresent(value) ? value : JsonRead::Member(v.Data(), "ev"));
        }
        else
        {
            v.Double(Value, "v");
        }
    }
    SERIALIZABLE_RECORD(EffectBonus)
};
}  // namespace DictionaryInfo

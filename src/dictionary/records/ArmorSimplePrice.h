#pragma once

#include <cstdint>
#include <string>

#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// Pieces of one armor piece that crafting consumes, kept by armor id. In JSON each element stands
// for one piece; the record that owns the list counts repeated ids.
class ArmorSimplePrice : public ISerializable
{
public:
    int32_t ArmorId = 0;
    int64_t Value = 0;

    int32_t Id() const { return ArmorId; }
    std::string ToString() const;

    template <class V>
    void Describe(V& v)
    {
        namespace Form = Serialization::Form;
        v.Int(ArmorId, Form::I16, "Data", "ArmorId");
        if constexpr (V::IsJson)
            Value = 1;
        else
            v.Int(Value, Form::U8, "", "Value");
    }
    SERIALIZABLE_RECORD(ArmorSimplePrice)
};
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>
#include <string>

#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// Pieces of one material that crafting consumes, kept by material id. In JSON each element stands
// for one piece; the record that owns the list counts repeated ids.
class MaterialSimplePrice : public ISerializable
{
public:
    int32_t MaterialId = 0;
    int64_t Value = 0;

    int32_t Id() const { return MaterialId; }
    std::string ToString() const;

    template <class V>
    void Describe(V& v)
    {
        namespace Form = Serialization::Form;
        v.Int(MaterialId, Form::U8, "m", "MaterialId");
        if constexpr (V::IsJson)
            Value = 1;
        else
            v.Int(Value, Form::U8, "", "Value");
    }
    SERIALIZABLE_RECORD(MaterialSimplePrice)
};
}  // namespace DictionaryInfo

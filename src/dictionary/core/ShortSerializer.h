#pragma once

#include "dictionary/core/IntSerializerBase.h"

namespace DictionaryInfo
{
// An int stored as a signed int16.
class ShortSerializer : public IntSerializerBase<int16_t>
{
public:
    using IntSerializerBase<int16_t>::Deserialize;

    int32_t Deserialize(Serialization::Binary::BinaryReader& reader, Serialization::ISerializationContext*,
                        bool&) const override
    {
        return reader.ReadInt16();
    }

    std::string_view TypeName() const override { return "ShortSerializer"; }
};
}  // namespace DictionaryInfo

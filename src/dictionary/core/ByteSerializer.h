#pragma once

#include "dictionary/core/IntSerializerBase.h"

namespace DictionaryInfo
{
// An int stored as one unsigned byte (0 to 255).
class ByteSerializer : public IntSerializerBase<uint8_t>
{
public:
    using IntSerializerBase<uint8_t>::Deserialize;

    int32_t Deserialize(Serialization::Binary::BinaryReader& reader, Serialization::ISerializationContext*,
                        bool&) const override
    {
        return reader.ReadByte();
    }

    std::string_view TypeName() const override { return "ByteSerializer"; }
};
}  // namespace DictionaryInfo

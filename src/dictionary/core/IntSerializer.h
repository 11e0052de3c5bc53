#pragma once

#include "dictionary/core/IntSerializerBase.h"

namespace DictionaryInfo
{
// An int stored as a signed int32.
class IntSerializer : public IntSerializerBase<int32_t>
{
public:
    using IntSerializerBase<int32_t>::Deserialize;

    int32_t Deserialize(Serialization::Binary::BinaryReader& reader, Serialization::ISerializationContext*,
                        bool&) const override
    {
        return reader.ReadInt32();
    }

    std::string_view TypeName() const override { return "IntSerializer"; }
};
}  // namespace DictionaryInfo

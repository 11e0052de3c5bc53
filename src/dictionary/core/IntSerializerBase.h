#pragma once

#include <cstdint>
#include <string>

#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "dictionary/serialization/ISerializer.h"
#include "dictionary/serialization/JsonRead.h"

namespace DictionaryInfo
{
// An int kept narrow in the binary form: W is its declared width (uint8_t, int16_t or int32_t).
// JSON: the element itself as a number. Written under "<class>.value".
template <class W>
class IntSerializerBase : public ISerializer<int32_t>
{
public:
    using ISerializer<int32_t>::Deserialize;

    int32_t Deserialize(const Serialization::Json::JsonRead::Node& data,
                        Serialization::ISerializationContext*, bool&) const override
    {
        return Serialization::Json::JsonRead::Int(data);
    }

    void Serialize(Serialization::Binary::BinaryWriter& writer, const int32_t& value) const override
    {
        writer.Write<W>(value, std::string(TypeName()) + ".value");
    }
};
}  // namespace DictionaryInfo

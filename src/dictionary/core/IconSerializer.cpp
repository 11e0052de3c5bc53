#include "dictionary/core/IconSerializer.h"

#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinaryWriter.h"

namespace DictionaryInfo
{
using namespace Serialization::Json;

IconSerializer::Value IconSerializer::Deserialize(const JsonRead::Node& data,
                                                  Serialization::ISerializationContext*, bool&) const
{
    const auto fraction = JsonRead::Member(data, "fractionId");
    return {JsonRead::IsPresent(fraction) ? JsonRead::Int(fraction) : 0,
            JsonRead::Text(JsonRead::Member(data, "icon"))};
}

IconSerializer::Value IconSerializer::Deserialize(Serialization::Binary::BinaryReader& reader,
                                                  Serialization::ISerializationContext*, bool&) const
{
    const int32_t fraction = reader.ReadByte();
    return {fraction, reader.ReadString()};
}

void IconSerializer::Serialize(Serialization::Binary::BinaryWriter& writer, const Value& value) const
{
    writer.Write<uint8_t>(value.first, std::string(TypeName()) + ".Key");
    writer.WriteString(value.second);
}
}  // namespace DictionaryInfo

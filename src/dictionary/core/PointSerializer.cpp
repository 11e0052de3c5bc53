#include "dictionary/core/PointSerializer.h"

#include <string>

#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinaryWriter.h"

namespace DictionaryInfo
{
using Serialization::Json::JsonRead::Int;
using Serialization::Json::JsonRead::Member;

Point PointSerializer::Deserialize(const Serialization::Json::JsonRead::Node& data,
                                   Serialization::ISerializationContext*, bool&) const
{
    return Point(Int(Member(data, "X")), Int(Member(data, "Y")), 0);
}

Point PointSerializer::Deserialize(Serialization::Binary::BinaryReader& reader,
                                   Serialization::ISerializationContext*, bool&) const
{
    const int16_t x = reader.ReadInt16();
    const int16_t y = reader.ReadInt16();
    return Point(x, y, 0);
}

void PointSerializer::Serialize(Serialization::Binary::BinaryWriter& writer, const Point& value) const
{
    const std::string name(TypeName());
    writer.Write<int16_t>(value.X(), name + ".X");
    writer.Write<int16_t>(value.Y(), name + ".Y");
}
}  // namespace DictionaryInfo

#pragma once

#include "dictionary/records/Point.h"
#include "dictionary/serialization/ISerializer.h"
#include "dictionary/serialization/JsonRead.h"

namespace DictionaryInfo
{
// A map point as int16 X, then int16 Y; JSON {"X": .., "Y": ..}. Z is not stored: a point read
// back has Z 0, and a coordinate outside the int16 range cannot be written.
class PointSerializer : public ISerializer<Point>
{
public:
    Point Deserialize(const Serialization::Json::JsonRead::Node& data,
                      Serialization::ISerializationContext* context, bool& success) const override;
    Point Deserialize(Serialization::Binary::BinaryReader& reader,
                      Serialization::ISerializationContext* context, bool& success) const override;
    void Serialize(Serialization::Binary::BinaryWriter& writer, const Point& value) const override;
    std::string_view TypeName() const override { return "PointSerializer"; }
};
}  // namespace DictionaryInfo

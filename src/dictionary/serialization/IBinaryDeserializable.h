#pragma once

namespace Serialization
{
class ISerializationContext;
}

namespace Serialization::Binary
{
class BinaryReader;

// A record that fills itself from its binary form.
class IBinaryDeserializable
{
public:
    virtual ~IBinaryDeserializable() = default;
    // False asks to leave the record out of its collection.
    virtual bool Deserialize(BinaryReader& reader, ISerializationContext* context) = 0;
};
}  // namespace Serialization::Binary

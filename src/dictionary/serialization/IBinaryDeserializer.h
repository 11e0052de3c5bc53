#pragma once

namespace Serialization
{
class ISerializationContext;
}

namespace Serialization::Binary
{
class BinaryReader;

// Reads one value that is not a record itself. `success` is true on entry; clearing it leaves
// the value out of its collection.
template <class TValue>
class IBinaryDeserializer
{
public:
    virtual ~IBinaryDeserializer() = default;
    virtual TValue Deserialize(BinaryReader& reader, ISerializationContext* context, bool& success) const = 0;
};
}  // namespace Serialization::Binary

#pragma once

namespace Serialization::Binary
{
class BinaryWriter;

// Writes one value that is not a record itself.
template <class TValue>
class IBinarySerializer
{
public:
    virtual ~IBinarySerializer() = default;
    virtual void Serialize(BinaryWriter& writer, const TValue& value) const = 0;
};
}  // namespace Serialization::Binary

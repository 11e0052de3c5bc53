#pragma once

#include <string_view>

namespace Serialization::Binary
{
class BinaryWriter;

// A record that writes its binary form.
class IBinarySerializable
{
public:
    virtual ~IBinarySerializable() = default;
    virtual void Serialize(BinaryWriter& writer) const = 0;
    // The record's own class name, without namespace: the first half of its statistics names.
    virtual std::string_view TypeName() const = 0;
};
}  // namespace Serialization::Binary

#pragma once

#include <memory>

namespace SimpleJson
{
class JSONNode;
}

namespace Serialization
{
class ISerializationContext;
}

namespace Serialization::Json
{
// Reads one value from a JSON node (null or a placeholder when absent); never changes the
// document. `success` is true on entry; clearing it leaves the value out of its collection.
template <class TValue>
class IJsonDeserializer
{
public:
    virtual ~IJsonDeserializer() = default;
    virtual TValue Deserialize(const std::shared_ptr<SimpleJson::JSONNode>& data,
                               ISerializationContext* context, bool& success) const = 0;
};
}  // namespace Serialization::Json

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
// A record that fills itself from its JSON object. `data` may be null or a placeholder for an
// absent member; everything then reads as absent. The document is only read, never changed.
class IJsonDeserializable
{
public:
    virtual ~IJsonDeserializable() = default;
    // False asks to leave the record out of its collection.
    virtual bool Deserialize(const std::shared_ptr<SimpleJson::JSONNode>& data,
                             ISerializationContext* context) = 0;
};
}  // namespace Serialization::Json

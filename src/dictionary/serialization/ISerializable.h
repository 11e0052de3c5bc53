#pragma once

#include "dictionary/serialization/IBinaryDeserializable.h"
#include "dictionary/serialization/IBinarySerializable.h"
#include "dictionary/serialization/IJsonDeserializable.h"

namespace DictionaryInfo
{
// Every design record: a binary reader, a binary writer and a JSON reader. Records declare
// their fields once, in a `Describe` template, and SERIALIZABLE_RECORD derives all three from it
// (see serialization/SerializableRecord.h).
class ISerializable : public Serialization::Binary::IBinaryDeserializable,
                      public Serialization::Binary::IBinarySerializable,
                      public Serialization::Json::IJsonDeserializable
{
public:
    using Serialization::Binary::IBinaryDeserializable::Deserialize;
    using Serialization::Json::IJsonDeserializable::Deserialize;
};
}  // namespace DictionaryInfo

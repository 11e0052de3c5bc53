#pragma once

#include <string_view>

#include "dictionary/serialization/IBinaryDeserializer.h"
#include "dictionary/serialization/IBinarySerializer.h"
#include "dictionary/serialization/IJsonDeserializer.h"

namespace DictionaryInfo
{
// A stateless reader and writer of values that are not records: narrow integers, points, key
// and value pairs, the polymorphic record families. One instance per class and context serves
// every thread.
template <class TValue>
class ISerializer : public Serialization::Json::IJsonDeserializer<TValue>,
                    public Serialization::Binary::IBinaryDeserializer<TValue>,
                    public Serialization::Binary::IBinarySerializer<TValue>
{
public:
    using Value = TValue;
    using Serialization::Binary::IBinaryDeserializer<TValue>::Deserialize;
    using Serialization::Json::IJsonDeserializer<TValue>::Deserialize;

    // The serializer's own class name, the first half of its statistics names.
    virtual std::string_view TypeName() const = 0;
};
}  // namespace DictionaryInfo

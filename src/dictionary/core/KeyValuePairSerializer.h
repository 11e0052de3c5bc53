#pragma once

#include <utility>

#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "dictionary/serialization/ISerializer.h"
#include "dictionary/serialization/JsonRead.h"
#include "net/JSONArray.h"

namespace DictionaryInfo
{
// A key and value pair: the key's form, then the value's; JSON [key, value]. An element that is
// no array or has fewer than two entries is left out; entries after the second are ignored.
template <class TKey, class TValue>
class KeyValuePairSerializer : public ISerializer<std::pair<TKey, TValue>>
{
public:
    using Value = std::pair<TKey, TValue>;
    using Node = Serialization::Json::JsonRead::Node;

    Value Deserialize(const Node& data, Serialization::ISerializationContext*, bool& success) const override
    {
        if (!Serialization::Json::JsonRead::IsPresent(data) || !data->IsArray() || data->Count() < 2)
        {
            success = false;
            return Value();
        }
        const auto& items = static_cast<const SimpleJson::JSONArray&>(*data).Items();
        auto key = ReadKey(items[0]);
        return Value(std::move(key), ReadValue(items[1]));
    }

    Value Deserialize(Serialization::Binary::BinaryReader& reader, Serialization::ISerializationContext*,
                      bool&) const override
    {
        auto key = ReadKey(reader);
        return Value(std::move(key), ReadValue(reader));
    }

    void Serialize(Serialization::Binary::BinaryWriter& writer, const Value& value) const override
    {
        WriteKey(writer, value.first);
        WriteValue(writer, value.second);
    }

protected:
    virtual TKey ReadKey(const Node& node) const = 0;
    virtual TValue ReadValue(const Node& node) const = 0;
    virtual TKey ReadKey(Serialization::Binary::BinaryReader& reader) const = 0;
    virtual TValue ReadValue(Serialization::Binary::BinaryReader& reader) const = 0;
    virtual void WriteKey(Serialization::Binary::BinaryWriter& writer, const TKey& key) const = 0;
    virtual void WriteValue(Serialization::Binary::BinaryWriter& writer, const TValue& value) const = 0;
};
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinarySerializingContext.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "dictionary/serialization/IEntity.h"
#include "dictionary/serialization/ISerializationContext.h"
#include "dictionary/serialization/OrderedMap.h"
#include "dictionary/serialization/SerializerLookup.h"

// Collections of values read and written by a serializer class TSerializer (whose values are
// TSerializer::Value), in the binary form. The caller has read the count.
namespace Serialization::Binary::BinarySerializerExtension
{
// The context's instance, or a new one when there is no context or it keeps none.
template <class TSerializer>
std::shared_ptr<TSerializer> GetSerializer(ISerializationContext* context)
{
    return Serialization::GetSerializer<TSerializer>(context);
}

// list<X>: a value whose serializer clears `success` is left out.
template <class TSerializer>
std::vector<typename TSerializer::Value> ReadList(BinaryReader& reader, int32_t count,
                                                  ISerializationContext* context)
{
    reader.CheckCount(count);
    const auto serializer = Serialization::GetSerializer<TSerializer>(context);
    std::vector<typename TSerializer::Value> list;
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        bool success = true;
        auto value = serializer->Deserialize(reader, context, success);
        if (success && !IsNullValue(value))
            list.push_back(std::move(value));
    }
    return list;
}

// map<K,V> (Map an OrderedMap) or sortedmap<K,V> (Map a SortedMap): count pairs read by a pair
// serializer; a later pair with the same key replaces the value.
template <class TSerializer, class Map>
Map ReadPairs(BinaryReader& reader, int32_t count, ISerializationContext* context)
{
    Map dic;
    // A sorted table takes no capacity, so a negative count reads as no element at all.
    if constexpr (!requires { dic.reserve(size_t{}); })
    {
        if (count < 0)
            return dic;
    }
    reader.CheckCount(count);
    const auto serializer = Serialization::GetSerializer<TSerializer>(context);
    if constexpr (requires { dic.reserve(size_t{}); })
        dic.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        bool success = true;
        auto pair = serializer->Deserialize(reader, context, success);
        if (success)
            dic.insert_or_assign(std::move(pair.first), std::move(pair.second));
    }
    return dic;
}

template <class TKey, class TValue, class TSerializer>
OrderedMap<TKey, TValue> ReadSimpleDic(BinaryReader& reader, int32_t count, ISerializationContext* context)
{
    return ReadPairs<TSerializer, OrderedMap<TKey, TValue>>(reader, count, context);
}

template <class TKey, class TValue, class TSerializer>
SortedMap<TKey, TValue> ReadSimpleSortedDic(BinaryReader& reader, int32_t count,
                                            ISerializationContext* context)
{
    return ReadPairs<TSerializer, SortedMap<TKey, TValue>>(reader, count, context);
}

// entities<X>: count values read by the serializer, each stored under its Id.
template <class TKey, class TSerializer>
OrderedMap<TKey, typename TSerializer::Value> ReadEntityDic(BinaryReader& reader, int32_t count,
                                                            ISerializationContext* context)
{
    reader.CheckCount(count);
    const auto serializer = Serialization::GetSerializer<TSerializer>(context);
    OrderedMap<TKey, typename TSerializer::Value> dic;
    dic.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        bool success = true;
        auto value = serializer->Deserialize(reader, context, success);
        if (success && !IsNullValue(value))
        {
            TKey id = static_cast<TKey>(EntityId(value));
            dic.insert_or_assign(id, std::move(value));
        }
    }
    return dic;
}

// The count with the declared width TCount under key + ".Count", then each element through the
// serializer. Serves lists and, with a map's pairs as elements, simple and sorted tables.
template <class TSerializer, class TCount, class List>
void WriteList(BinaryWriter& writer, const List& list, std::string_view key)
{
    writer.Write<TCount>(static_cast<int64_t>(list.size()), std::string(key) + ".Count");
    const auto serializer = Serialization::GetSerializer<TSerializer>(writer.Context());
    for (const auto& element : list)
        serializer->Serialize(writer, element);
}

// As WriteList with the values of a table keyed by their Id.
template <class TSerializer, class TCount, class Map>
void WriteEntityDic(BinaryWriter& writer, const Map& dic, std::string_view key)
{
    writer.Write<TCount>(static_cast<int64_t>(dic.size()), std::string(key) + ".Count");
    const auto serializer = Serialization::GetSerializer<TSerializer>(writer.Context());
    for (const auto& [id, value] : dic)
        serializer->Serialize(writer, value);
}
}  // namespace Serialization::Binary::BinarySerializerExtension

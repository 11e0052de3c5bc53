#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dictionary/serialization/IEntity.h"
#include "dictionary/serialization/JsonSerializableExtension.h"
#include "dictionary/serialization/OrderedMap.h"
#include "dictionary/serialization/SerializerLookup.h"
#include "net/JSONArray.h"

// Collections of values read by a serializer class TSerializer, from JSON arrays.
namespace Serialization::Json::JsonSerializerExtension
{
template <class TSerializer>
std::shared_ptr<TSerializer> GetSerializer(ISerializationContext* context)
{
    return Serialization::GetSerializer<TSerializer>(context);
}

// A value per element; one whose serializer clears `success` is left out.
template <class TSerializer>
std::vector<typename TSerializer::Value> ReadList(const std::shared_ptr<SimpleJson::JSONArray>& array,
                                                  ISerializationContext* context)
{
    const auto& elements = JsonSerializableExtension::Detail::Require(array);
    const auto serializer = Serialization::GetSerializer<TSerializer>(context);
    std::vector<typename TSerializer::Value> list;
    list.reserve(static_cast<size_t>(elements.Count()));
    for (const auto& element : elements)
    {
        bool success = true;
        auto value = serializer->Deserialize(element, context, success);
        if (success && !IsNullValue(value))
            list.push_back(std::move(value));
    }
    return list;
}

// A pair per element (Map an OrderedMap or a SortedMap); a later key replaces the value.
template <class TSerializer, class Map>
Map ReadPairs(const std::shared_ptr<SimpleJson::JSONArray>& array, ISerializationContext* context)
{
    const auto& elements = JsonSerializableExtension::Detail::Require(array);
    const auto serializer = Serialization::GetSerializer<TSerializer>(context);
    Map dic;
    if constexpr (requires { dic.reserve(size_t{}); })
        dic.reserve(static_cast<size_t>(elements.Count()));
    for (const auto& element : elements)
    {
        bool success = true;
        auto pair = serializer->Deserialize(element, context, success);
        if (success)
            dic.insert_or_assign(std::move(pair.first), std::move(pair.second));
    }
    return dic;
}

template <class TKey, class TValue, class TSerializer>
OrderedMap<TKey, TValue> ReadSimpleDic(const std::shared_ptr<SimpleJson::JSONArray>& array,
                                       ISerializationContext* context)
{
    return ReadPairs<TSerializer, OrderedMap<TKey, TValue>>(array, context);
}

template <class TKey, class TValue, class TSerializer>
SortedMap<TKey, TValue> ReadSimpleSortedDic(const std::shared_ptr<SimpleJson::JSONArray>& array,
                                            ISerializationContext* context)
{
    return ReadPairs<TSerializer, SortedMap<TKey, TValue>>(array, context);
}

// A value per element, stored under its Id.
template <class TKey, class TSerializer>
OrderedMap<TKey, typename TSerializer::Value> ReadEntityDic(
    const std::shared_ptr<SimpleJson::JSONArray>& array, ISerializationContext* context)
{
    const auto& elements = JsonSerializableExtension::Detail::Require(array);
    const auto serializer = Serialization::GetSerializer<TSerializer>(context);
    OrderedMap<TKey, typename TSerializer::Value> dic;
    dic.reserve(static_cast<size_t>(elements.Count()));
    for (const auto& element : elements)
    {
        bool success = true;
        auto value = serializer->Deserialize(element, context, success);
        if (success && !IsNullValue(value))
        {
            TKey id = static_cast<TKey>(EntityId(value));
            dic.insert_or_assign(id, std::move(value));
        }
    }
    return dic;
}
}  // namespace Serialization::Json::JsonSerializerExtension

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dictionary/serialization/IEntity.h"
#include "dictionary/serialization/OrderedMap.h"
#include "dictionary/serialization/SerializationError.h"
#include "net/JSONArray.h"

namespace Serialization
{
class ISerializationContext;
}

// Collections of records that read themselves, from JSON arrays. The array's length is the
// count; the document is only read.
namespace Serialization::Json::JsonSerializableExtension
{
namespace Detail
{
inline const SimpleJson::JSONArray& Require(const std::shared_ptr<SimpleJson::JSONArray>& array)
{
    if (!array)
        throw SerializationError("a collection was read from a member that is not an array");
    return *array;
}
}  // namespace Detail

// Each element as an int (truncated, numeric text accepted, anything else 0).
std::vector<int32_t> ReadIntList(const std::shared_ptr<SimpleJson::JSONArray>& array,
                                 ISerializationContext* context);

// A record per element; one whose reader returns false is left out.
template <class TValue, class T = TValue>
std::vector<std::shared_ptr<TValue>> ReadList(const std::shared_ptr<SimpleJson::JSONArray>& array,
                                              ISerializationContext* context)
{
    const auto& elements = Detail::Require(array);
    std::vector<std::shared_ptr<TValue>> list;
    list.reserve(static_cast<size_t>(elements.Count()));
    for (const auto& element : elements)
    {
        auto record = std::make_shared<T>();
        if (record->Deserialize(element, context))
            list.push_back(std::move(record));
    }
    return list;
}

// A record of class T per element, stored under its Id; a later one replaces an earlier one.
template <class TKey, class TValue, class T = TValue>
OrderedMap<TKey, std::shared_ptr<TValue>> ReadEntityDic(const std::shared_ptr<SimpleJson::JSONArray>& array,
                                                        ISerializationContext* context)
{
    const auto& elements = Detail::Require(array);
    OrderedMap<TKey, std::shared_ptr<TValue>> dic;
    dic.reserve(static_cast<size_t>(elements.Count()));
    for (const auto& element : elements)
    {
        auto record = std::make_shared<T>();
        if (record->Deserialize(element, context))
        {
            TKey id = static_cast<TKey>(EntityId(*record));
            dic.insert_or_assign(id, std::move(record));
        }
    }
    return dic;
}
}  // namespace Serialization::Json::JsonSerializableExtension

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "dictionary/serialization/IEntity.h"
#include "dictionary/serialization/OrderedMap.h"

namespace Serialization
{
class ISerializationContext;
}

// Collections of records that read and write themselves, in the binary form. The caller has read
// the count (with the width its record declares); these read the elements.
namespace Serialization::Binary::BinarySerializableExtension
{
// ints: count int32 values.
std::vector<int32_t> ReadIntList(BinaryReader& reader, int32_t count);

// list<X>: count records; a record whose reader returns false is left out (its bytes are read).
template <class TValue, class T = TValue>
std::vector<std::shared_ptr<TValue>> ReadList(BinaryReader& reader, int32_t count,
                                              ISerializationContext* context)
{
    reader.CheckCount(count);
    std::vector<std::shared_ptr<TValue>> list;
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        auto record = std::make_shared<T>();
        if (record->Deserialize(reader, context))
            list.push_back(std::move(record));
    }
    return list;
}

// entities<X as TValue>: count records of class T, each stored under its own Id; a later record
// with the same Id replaces the earlier one.
template <class TKey, class TValue, class T = TValue>
OrderedMap<TKey, std::shared_ptr<TValue>> ReadEntityDic(BinaryReader& reader, int32_t count,
                                                        ISerializationContext* context)
{
    reader.CheckCount(count);
    OrderedMap<TKey, std::shared_ptr<TValue>> dic;
    dic.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        auto record = std::make_shared<T>();
        if (record->Deserialize(reader, context))
        {
            TKey id = static_cast<TKey>(EntityId(*record));
            dic.insert_or_assign(id, std::move(record));
        }
    }
    return dic;
}

// ints: always an int32 count under key + ".Count", each element under "key.[index]".
void WriteIntList(BinaryWriter& writer, const std::vector<int32_t>& list, std::string_view key);

// The count with the declared width TCount under key + ".Count", then each record.
template <class TCount, class List>
void WriteList(BinaryWriter& writer, const List& list, std::string_view key)
{
    writer.Write<TCount>(static_cast<int64_t>(list.size()), std::string(key) + ".Count");
    for (const auto& record : list)
        record->Serialize(writer);
}

// As WriteList, with the records of a table keyed by their Id (only the values are written).
template <class TCount, class Map>
void WriteEntityDic(BinaryWriter& writer, const Map& dic, std::string_view key)
{
    writer.Write<TCount>(static_cast<int64_t>(dic.size()), std::string(key) + ".Count");
    for (const auto& [id, record] : dic)
        record->Serialize(writer);
}
}  // namespace Serialization::Binary::BinarySerializableExtension

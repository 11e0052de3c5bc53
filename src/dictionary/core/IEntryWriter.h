#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dictionary/serialization/BinarySerializableExtension.h"
#include "dictionary/serialization/BinarySerializerExtension.h"
#include "dictionary/serialization/BinaryWriter.h"

namespace Serialization
{
class BinarySerializingContext;
}

namespace DictionaryInfo
{
// What a dictionary entry writes its content through: one sector per entry name. The typed
// writers match the loaders of IEntryReader; a collection's count is recorded under the entry
// name followed by ".Count".
class IEntryWriter
{
public:
    using WriteFunc = std::function<void(Serialization::Binary::BinaryWriter& writer)>;

    virtual ~IEntryWriter() = default;

    virtual Serialization::BinarySerializingContext& Context() = 0;
    // The sector of `key`, with whatever writeFunc writes; replaces a sector stored under the same
    // name before. When writeFunc fails nothing is stored.
    virtual void Write(std::string_view key, const WriteFunc& writeFunc) = 0;

    // One value through TSerializer; no count.
    template <class TSerializer>
    void WriteSpecialObject(std::string_view key, const typename TSerializer::Value& value)
    {
        Write(key, [&](Serialization::Binary::BinaryWriter& writer)
              { Serialization::GetSerializer<TSerializer>(&Context())->Serialize(writer, value); });
    }

    // One record that writes itself; no count.
    template <class TEntity>
    void WriteSerializableObject(std::string_view key, const TEntity& value)
    {
        Write(key, [&](Serialization::Binary::BinaryWriter& writer) { value.Serialize(writer); });
    }

    // The count with the width TCount, then each value of the table through TSerializer.
    template <class TSerializer, class TCount, class Map>
    void WriteEntitiesWithSerializer(std::string_view key, const Map& dic)
    {
        Write(key,
              [&](Serialization::Binary::BinaryWriter& writer) {
                  Serialization::Binary::BinarySerializerExtension::WriteEntityDic<TSerializer, TCount>(
                      writer, dic, key);
              });
    }

    // The count with the width TCount, then each record of the table.
    template <class TCount, class Map>
    void WriteSerializableEntities(std::string_view key, const Map& dic)
    {
        Write(key,
              [&](Serialization::Binary::BinaryWriter& writer) {
                  Serialization::Binary::BinarySerializableExtension::WriteEntityDic<TCount>(writer, dic,
                                                                                             key);
              });
    }

    // The count with the width TCount, then each pair of the table through TSerializer.
    template <class TSerializer, class TCount, class Map>
    void WriteSimple(std::string_view key, const Map& dic)
    {
        Write(key,
              [&](Serialization::Binary::BinaryWriter& writer) {
                  Serialization::Binary::BinarySerializerExtension::WriteList<TSerializer, TCount>(writer,
                                                                                                   dic, key);
              });
    }
};
}  // namespace DictionaryInfo

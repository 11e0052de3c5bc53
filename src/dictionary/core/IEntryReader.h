#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinarySerializableExtension.h"
#include "dictionary/serialization/BinarySerializerExtension.h"
#include "dictionary/serialization/JsonRead.h"
#include "dictionary/serialization/JsonSerializableExtension.h"
#include "dictionary/serialization/JsonSerializerExtension.h"
#include "dictionary/serialization/OrderedMap.h"
#include "dictionary/serialization/SerializerLookup.h"

namespace SimpleJson
{
class JSONNode;
}

namespace Serialization
{
class ISerializationContext;
}

namespace DictionaryInfo
{
// What a dictionary entry loads its content through, whichever form the file has. Each loader
// returns a new table or object that belongs to the caller; the forms of the content come from
// the type arguments (the record class, the serializer class, the width of the binary count).
// Loads may run on several threads at once; the reference count is atomic.
class IEntryReader
{
public:
    virtual ~IEntryReader() = default;

    virtual int32_t ReferencesCount() const = 0;
    virtual void IncrementReferences() = 0;
    // The count left after this release.
    virtual int32_t DecrementReferences() = 0;
    virtual int32_t Version() const = 0;
    // The context every load of this reader shares; null once disposed.
    virtual Serialization::ISerializationContext* Context() const = 0;
    virtual void Dispose() = 0;

    // One value read by TSerializer (whose values are pointers); null when the serializer
    // clears its success flag. In JSON the serializer reads the whole document.
    template <class TSerializer>
    typename TSerializer::Value LoadSpecialObject(std::string_view key)
    {
        typename TSerializer::Value result{};
        Load(
            "LoadSpecialObject", key,
            [&](Serialization::Binary::BinaryReader& reader, Serialization::ISerializationContext* context)
            {
                bool success = true;
                auto value =
                    Serialization::GetSerializer<TSerializer>(context)->Deserialize(reader, context, success);
                if (success)
                    result = std::move(value);
            },
            [&](const JsonNode& document, const JsonNode& /*member*/,
                Serialization::ISerializationContext* context)
            {
                bool success = true;
                auto value = Serialization::GetSerializer<TSerializer>(context)->Deserialize(
                    document, context, success);
                if (success)
                    result = std::move(value);
            });
        return result;
    }

    // One record that reads itself; null when its reader returns false.
    template <class TEntity>
    std::shared_ptr<TEntity> LoadSerializableObject(std::string_view key)
    {
        std::shared_ptr<TEntity> result;
        Load(
            "LoadSerializableObject", key,
            [&](Serialization::Binary::BinaryReader& reader, Serialization::ISerializationContext* context)
            {
                auto entity = std::make_shared<TEntity>();
                if (entity->Deserialize(reader, context))
                    result = std::move(entity);
            },
            [&](const JsonNode& /*document*/, const JsonNode& member,
                Serialization::ISerializationContext* context)
            {
                auto entity = std::make_shared<TEntity>();
                if (entity->Deserialize(member, context))
                    result = std::move(entity);
            });
        return result;
    }

    // Values read by TSerializer, each stored under its Id; the binary count has the width TCount.
    template <class TKey, class TSerializer, class TCount>
    Serialization::OrderedMap<TKey, typename TSerializer::Value> LoadEntitiesWithSerializer(
        std::string_view key)
    {
        Serialization::OrderedMap<TKey, typename TSerializer::Value> result;
        Load(
            "LoadEntitiesWithSerializer", key,
            [&](Serialization::Binary::BinaryReader& reader, Serialization::ISerializationContext* context)
            {
                const int32_t count = reader.ReadCount<TCount>();
                result = Serialization::Binary::BinarySerializerExtension::ReadEntityDic<TKey, TSerializer>(
                    reader, count, context);
            },
            [&](const JsonNode& /*document*/, const JsonNode& member,
                Serialization::ISerializationContext* context)
            {
                result = Serialization::Json::JsonSerializerExtension::ReadEntityDic<TKey, TSerializer>(
                    Serialization::Json::JsonRead::Array(member, key), context);
            });
        return result;
    }

    // Records that read themselves, each stored under its Id.
    template <class TKey, class TEntity, class TCount>
    Serialization::OrderedMap<TKey, std::shared_ptr<TEntity>> LoadSerializableEntities(std::string_view key)
    {
        Serialization::OrderedMap<TKey, std::shared_ptr<TEntity>> result;
        Load(
            "LoadSerializableEntities", key,
            [&](Serialization::Binary::BinaryReader& reader, Serialization::ISerializationContext* context)
            {
                const int32_t count = reader.ReadCount<TCount>();
                result = Serialization::Binary::BinarySerializableExtension::ReadEntityDic<TKey, TEntity>(
                    reader, count, context);
            },
            [&](const JsonNode& /*document*/, const JsonNode& member,
                Serialization::ISerializationContext* context)
            {
                result = Serialization::Json::JsonSerializableExtension::ReadEntityDic<TKey, TEntity>(
                    Serialization::Json::JsonRead::Array(member, key), context);
            });
        return result;
    }

    // Key and value pairs read by TSerializer.
    template <class TKey, class TValue, class TSerializer, class TCount>
    Serialization::OrderedMap<TKey, TValue> LoadSimple(std::string_view key)
    {
        Serialization::OrderedMap<TKey, TValue> result;
        Load(
            "LoadSimple", key,
            [&](Serialization::Binary::BinaryReader& reader, Serialization::ISerializationContext* context)
            {
                const int32_t count = reader.ReadCount<TCount>();
                result = Serialization::Binary::BinarySerializerExtension::ReadSimpleDic<TKey, TValue,
                                                                                         TSerializer>(
                    reader, count, context);
            },
            [&](const JsonNode& /*document*/, const JsonNode& member,
                Serialization::ISerializationContext* context)
            {
                result =
                    Serialization::Json::JsonSerializerExtension::ReadSimpleDic<TKey, TValue, TSerializer>(
                        Serialization::Json::JsonRead::Array(member, key), context);
            });
        return result;
    }

protected:
    using JsonNode = std::shared_ptr<SimpleJson::JSONNode>;
    using BinaryLoad = std::function<void(Serialization::Binary::BinaryReader& reader,
                                          Serialization::ISerializationContext* context)>;
    // The whole document, the member named by the key (null when absent), the context.
    using JsonLoad = std::function<void(const JsonNode& document, const JsonNode& member,
                                        Serialization::ISerializationContext* context)>;

    // Finds the content of `key` and runs the loader of the file's form on it. `loader` names the
    // loader for error messages.
    virtual void Load(std::string_view loader, std::string_view key, const BinaryLoad& binary,
                      const JsonLoad& json) = 0;
};
}  // namespace DictionaryInfo

#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/ArrayData.h"
#include "data/Make.h"
#include "data/ReadScalar.h"
#include "net/JSONArray.h"
#include "net/JSONNode.h"
#include "net/json/Decimal.h"

namespace Data
{
// What a cached read of T gives: the shared record for record types, a copy for value types
// (an ArrayData copy shares the cached list).
template <class T>
using CachedValue = std::conditional_t<Record<T>, std::shared_ptr<T>, T>;

// Base of every record that mirrors server data. A record keeps the JSON node it was given
// (shared with the message, never copied) and reads it on every property access, so a record
// costs nothing for properties nobody reads. Nested records and lists are built on their first
// read and kept per (requested type, key) until the record is patched or its cache reset.
//
// Typed getters read without converting the node: a member keeps its stored value, and one key
// can be read as two types. An absent key reads as 0, false or "" and is never inserted.
//
// Create records through Data::Make, which runs Init() once the object is complete.
class BaseData
{
public:
    explicit BaseData(SimpleJson::JSONNodePtr data);
    virtual ~BaseData();
    BaseData(const BaseData&) = delete;
    BaseData& operator=(const BaseData&) = delete;

    // The record's JSON as text.
    virtual std::string GetData() const;
    // Patches this record from another of the same entity: each member of the other node
    // replaces (shared, not copied) the member under the same key here; keys only this record
    // has stay. The cache is reset afterwards. Overrides call the base first.
    virtual void Update(const BaseData& other);
    // Drops every cached nested record; the next read builds a new one from the node.
    virtual void ResetCache();
    // Drops the cache's per-type maps as well.
    void ClearCache();
    void CreateCacheIfNotCreated() const;

    // The wrapped node.
    const SimpleJson::JSONNodePtr& Node() const { return _data; }

    // Whether the node has the key (never for a node that is not an object).
    bool Contains(std::string_view key) const;
    // The node's member through the JSON model's indexer: a missing key of an object gives a
    // lazy creator that inserts into this node when written or read through a converting read.
    SimpleJson::JSONNodePtr GetJsonNode(std::string_view key) const;
    // Stores the node under the key (an array appends it, a scalar ignores it); returns it.
    SimpleJson::JSONNodePtr SetJsonNode(std::string_view key, SimpleJson::JSONNodePtr node);

    // Typed getters: the member's reading, or 0, false or "" when the key is absent.
    int32_t GetCachedInt(std::string_view key) const { return ReadField<int32_t>(key); }
    int64_t GetCachedLong(std::string_view key) const { return ReadField<int64_t>(key); }
    uint32_t GetCachedUInt(std::string_view key) const { return ReadField<uint32_t>(key); }
    float GetCachedFloat(std::string_view key) const { return ReadField<float>(key); }
    double GetCachedDouble(std::string_view key) const { return ReadField<double>(key); }
    SimpleJson::Decimal GetCachedDecimal(std::string_view key) const
    {
        return ReadField<SimpleJson::Decimal>(key);
    }
    bool GetCachedBool(std::string_view key) const { return ReadField<bool>(key); }
    std::string GetCachedString(std::string_view key) const { return ReadField<std::string>(key); }

    // The typed getter for T (enumerations read their underlying integer).
    template <ScalarField T>
    T ReadField(std::string_view key) const
    {
        const SimpleJson::JSONNode* member = FindMember(key);
        return member ? ReadScalar<T>(*member) : T{};
    }

    // Typed setters: replace the member under the key; the cache is untouched.
    void SetCached(std::string_view key, int32_t value);
    void SetCached(std::string_view key, int64_t value);
    void SetCached(std::string_view key, double value);
    void SetCached(std::string_view key, bool value);
    void SetCached(std::string_view key, std::string_view value);
    void SetCached(std::string_view key, const std::string& value)
    {
        SetCached(key, std::string_view(value));
    }
    void SetCached(std::string_view key, const char* value)
    {
        SetCached(key, std::string_view(value ? value : ""));
    }

    // The typed setter for T, as SetCached stores it (float as double, uint32 as 64-bit,
    // enumerations as their integer).
    template <ScalarField T>
    void WriteField(std::string_view key, const T& value)
    {
        if constexpr (std::is_enum_v<T>)
            WriteField(key, static_cast<std::underlying_type_t<T>>(value));
        else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                           std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
            SetCached(key, value);
        else if constexpr (std::is_floating_point_v<T>)
            SetCached(key, static_cast<double>(value));
        else if constexpr (std::is_integral_v<T> && sizeof(T) < sizeof(int32_t))
            SetCached(key, static_cast<int32_t>(value));
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
            SetCached(key, static_cast<int64_t>(value));
        else if constexpr (std::is_same_v<T, uint32_t>)
            SetCached(key, static_cast<int64_t>(value));
        else
            static_assert(std::is_same_v<T, void>, "no setter stores this type");
    }

    // The nested record (or value such as ArrayData) of type T under the key, built from the
    // member with the given arguments on first read and kept until the cache is reset. An
    // absent key gives null (an empty value) without consulting the cache. A build that throws
    // stores nothing.
    template <class T, class... Args>
    CachedValue<T> GetCached(std::string_view key, const Args&... args) const;

    // The cached list of T under the key; a new empty list (stored nowhere) when it is absent.
    template <class T, class... Args>
    std::shared_ptr<std::vector<ArrayItem<T>>> GetCachedNonNullList(std::string_view key,
                                                                    const Args&... args) const
    {
        return GetCached<ArrayData<T>>(key, args...).List();
    }
    // The cached list of T under the key, or null when it would be empty (key absent, empty
    // array, or a member that is not an array).
    template <class T, class... Args>
    std::shared_ptr<std::vector<ArrayItem<T>>> GetCachedNullableList(std::string_view key,
                                                                     const Args&... args) const
    {
        auto array = GetCached<ArrayData<T>>(key, args...);
        return array.Count() == 0 ? nullptr : array.ListOrNull();
    }

    // Stores the record's own node under the key and keeps the record as the cached T there;
    // null removes the key from the node and the cache. Returns the record.
    template <Record T>
    std::shared_ptr<T> SetCached(std::string_view key, std::shared_ptr<T> record);

    // Stores a new array of the records' nodes, in order, under the key and keeps the sequence
    // in the cache of T; null removes the key from the node and the cache. Returns the sequence.
    template <Record T>
    std::shared_ptr<std::vector<std::shared_ptr<T>>> SetCachedArray(
        std::string_view key, std::shared_ptr<std::vector<std::shared_ptr<T>>> records);

protected:
    // Second phase of construction, run by Data::Make. Overrides call their base first.
    virtual void Init() {}

    SimpleJson::JSONNodePtr _data;

private:
    template <class T, class... Args>
    friend std::shared_ptr<T> Make(Args&&... args);

    struct KeyHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using KeyMap = std::unordered_map<std::string, std::any, KeyHash, std::equal_to<>>;
    using Cache = std::unordered_map<std::type_index, KeyMap>;

    // The member under the key, or null when the key is absent (or null was stored).
    const SimpleJson::JSONNode* FindMember(std::string_view key) const;
    SimpleJson::JSONNodePtr FindMemberPtr(std::string_view key) const;
    // The entry under (type, key) when it holds an Entry, else null.
    template <class Entry>
    const Entry* FindCached(std::type_index type, std::string_view key) const;
    // Stores an entry, creating the cache and the map for the type as needed.
    void StoreCached(std::type_index type, std::string_view key, std::any entry) const;
    void EraseCached(std::type_index type, std::string_view key);
    void RemoveMember(std::string_view key);

    mutable std::unique_ptr<Cache> _cache;
};

template <class T, class... Args>
std::shared_ptr<T> Make(Args&&... args)
{
    static_assert(Record<T>, "Data::Make builds records only");
    auto record = std::make_shared<T>(std::forward<Args>(args)...);
    static_cast<BaseData&>(*record).Init();
    return record;
}

template <class Entry>
const Entry* BaseData::FindCached(std::type_index type, std::string_view key) const
{
    if (!_cache)
        return nullptr;
    auto inner = _cache->find(type);
    if (inner == _cache->end())
        return nullptr;
    auto entry = inner->second.find(key);
    if (entry == inner->second.end())
        return nullptr;
    return std::any_cast<Entry>(&entry->second);
}

template <class T, class... Args>
CachedValue<T> BaseData::GetCached(std::string_view key, const Args&... args) const
{
    SimpleJson::JSONNodePtr member = FindMemberPtr(key);
    if (!member)
        return CachedValue<T>{};

    CreateCacheIfNotCreated();
    _cache->try_emplace(std::type_index(typeid(T)));
    // An entry of another kind (a sequence stored by SetCachedArray) is not a T: it is rebuilt.
    if (const auto* cached = FindCached<CachedValue<T>>(std::type_index(typeid(T)), key))
        return *cached;

    CachedValue<T> built = [&]() -> CachedValue<T>
    {
        if constexpr (Record<T>)
            return Make<T>(member, args...);
        else
            return T(member, args...);
    }();
    // Looked up again: the build may itself have used this record's cache.
    StoreCached(std::type_index(typeid(T)), key, built);
    return built;
}

template <Record T>
std::shared_ptr<T> BaseData::SetCached(std::string_view key, std::shared_ptr<T> record)
{
    if (!record)
    {
        RemoveMember(key);
        EraseCached(std::type_index(typeid(T)), key);
        return record;
    }
    SetJsonNode(key, record->Node());
    StoreCached(std::type_index(typeid(T)), key, record);
    return record;
}

template <Record T>
std::shared_ptr<std::vector<std::shared_ptr<T>>> BaseData::SetCachedArray(
    std::string_view key, std::shared_ptr<std::vector<std::shared_ptr<T>>> records)
{
    if (!records)
    {
        RemoveMember(key);
        EraseCached(std::type_index(typeid(T)), key);
        return records;
    }
    auto array = std::make_shared<SimpleJson::JSONArray>(static_cast<int32_t>(records->size()));
    for (const auto& record : *records)
    {
        // A null entry has no node to store; the array keeps the others in order.
        if (record)
            array->Add(record->Node());
    }
    SetJsonNode(key, array);
    StoreCached(std::type_index(typeid(T)), key, records);
    return records;
}
}  // namespace Data

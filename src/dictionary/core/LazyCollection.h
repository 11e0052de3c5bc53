#pragma once

#include <cstdint>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>

#include "dictionary/core/ILoadable.h"
#include "dictionary/core/LoadedEvent.h"
#include "dictionary/serialization/OrderedMap.h"

namespace DictionaryInfo
{
// A read-only design table keyed by id. Every read first makes sure the table is loaded: by the
// dictionary's loading threads while the file is parsed, or here, on the first read. The map
// enumerates in file order; a key read twice keeps the place of its first occurrence and the
// value of its last.
//
// Loading is not guarded: the first read of a table that is not loaded must not happen on two
// threads at once (the loading groups guarantee it during a parse). Once loaded, the map is never
// written again and may be read from any thread.
template <class TKey, class TValue>
class LazyCollection : public virtual ILoadable
{
public:
    using Map = Serialization::OrderedMap<TKey, TValue>;
    using const_iterator = typename Map::const_iterator;

    LazyCollection() = default;
    LazyCollection(const LazyCollection&) = delete;
    LazyCollection& operator=(const LazyCollection&) = delete;

    bool ContainsKey(const TKey& key) const { return Loaded().contains(key); }

    // The value and true when the key is present; the type's default and false otherwise.
    bool TryGetValue(const TKey& key, TValue& value) const
    {
        const Map& map = Loaded();
        const auto found = map.find(key);
        if (found == map.end())
        {
            value = TValue();
            return false;
        }
        value = found->second;
        return true;
    }

    // Fails with std::out_of_range when the key is not present; callers that cannot be sure of a
    // key use TryGetValue.
    const TValue& operator[](const TKey& key) const
    {
        const Map& map = Loaded();
        const auto found = map.find(key);
        if (found == map.end())
            throw std::out_of_range("The given key was not present in the dictionary " + ToString() + ".");
        return found->second;
    }

    // Views on the map itself, in its order.
    auto Keys() const { return std::views::keys(Loaded()); }
    auto Values() const { return std::views::values(Loaded()); }
    int32_t Count() const { return static_cast<int32_t>(Loaded().size()); }
    const_iterator begin() const { return Loaded().begin(); }
    const_iterator end() const { return Loaded().end(); }

    bool IsLoaded() const override { return _dic.has_value(); }
    void Load() override { LoadTable(); }

    uint64_t AddLoaded(LoadedHandler handler) override { return _loaded.Add(std::move(handler)); }
    void RemoveLoaded(uint64_t handle) override { _loaded.Remove(handle); }

    // Drops the map and every Loaded handler.
    virtual void Dispose()
    {
        _dic.reset();
        _loaded.Clear();
    }

    // For logs: the table's kind, its key and value types and, for an entry, its name.
    virtual std::string ToString() const = 0;

    // The map when loaded, else null; never loads.
    const Map* Dic() const { return _dic ? &*_dic : nullptr; }

protected:
    // Fills the map when it is not loaded yet; may leave it unloaded (nothing to load from).
    virtual void LoadTable() const = 0;

    void SetDic(Map map) const { _dic = std::move(map); }
    void RaiseLoaded() const { _loaded.Raise(); }

    // The loaded map; fails with std::logic_error when there is nothing to load from.
    const Map& Loaded() const
    {
        if (!IsLoaded())
            LoadTable();
        if (!_dic)
            throw std::logic_error(ToString() + " is not loaded and has nothing to load from");
        return *_dic;
    }

private:
    // Filled from the reads that load on first use, which are const.
    mutable std::optional<Map> _dic;
    LoadedEvent _loaded;
};
}  // namespace DictionaryInfo

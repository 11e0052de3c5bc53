#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "dictionary/core/LazyCollection.h"
#include "dictionary/core/ShortTypeName.h"

namespace DictionaryInfo
{
// A table computed from other tables by its creator, on its first read (or by a loading group,
// after the tables it is built from). It is built once even when its first reads come from
// several threads at once: the others wait for the one that builds. A creator that fails leaves
// the table unloaded and is tried again by the next read; one that succeeds is dropped.
template <class TKey, class TValue>
class DependedCollection : public LazyCollection<TKey, TValue>
{
public:
    using Map = typename LazyCollection<TKey, TValue>::Map;
    using Creator = std::function<Map()>;

    explicit DependedCollection(Creator creator) : _creator(std::move(creator)) {}

    bool IsLoaded() const override { return _built.load(std::memory_order_acquire); }

    // Drops the map, the handlers and the creator: a later read has nothing to build from.
    void Dispose() override
    {
        LazyCollection<TKey, TValue>::Dispose();
        _creator = nullptr;
        _built.store(false, std::memory_order_release);
    }

    std::string ToString() const override
    {
        return "DependedCollection<" + ShortTypeNameOf<TKey>::Get() + ", " + ShortTypeNameOf<TValue>::Get() +
               ">";
    }

protected:
    void LoadTable() const override
    {
        if (IsLoaded())
            return;
        // Once for all threads, like std::call_once, which the platform's library cannot run
        // again after a creator that threw (it uses pthread_once); a creator that throws here
        // leaves the table unbuilt, and the next read builds again.
        std::lock_guard lock(_building);
        if (IsLoaded() || !_creator)
            return;
        this->SetDic(_creator());
        _built.store(true, std::memory_order_release);
        _creator = nullptr;
        this->RaiseLoaded();
    }

private:
    mutable Creator _creator;
    mutable std::mutex _building;
    mutable std::atomic<bool> _built{false};
};
}  // namespace DictionaryInfo

#pragma once

#include <string>

#include "dictionary/core/DictionaryEntry.h"
#include "dictionary/core/LazyCollection.h"
#include "dictionary/core/ShortTypeName.h"

namespace DictionaryInfo
{
// A table entry: loads its map through one loader of the reader, gives the reader back, then
// raises Loaded. A failed load keeps the reader, so the next read tries again with it. A loaded
// entry accepts a new reader and keeps it unused.
template <class TKey, class TValue>
class CollectionEntry : public LazyCollection<TKey, TValue>, public DictionaryEntry
{
public:
    using Map = typename LazyCollection<TKey, TValue>::Map;

    explicit CollectionEntry(std::string key) : DictionaryEntry(std::move(key)) {}

    using LazyCollection<TKey, TValue>::IsLoaded;
    using LazyCollection<TKey, TValue>::Load;

    // The loaded table; fails with std::logic_error before it has loaded. Never loads.
    const Map& Table() const
    {
        if (const Map* map = this->Dic())
            return *map;
        throw std::logic_error(ToString() + " is not loaded");
    }

    void Dispose() override
    {
        LazyCollection<TKey, TValue>::Dispose();
        ClearDataSource();
    }

    std::string ToString() const override
    {
        return "CollectionEntry<" + ShortTypeNameOf<TKey>::Get() + ", " + ShortTypeNameOf<TValue>::Get() +
               ">(" + Key() + ")";
    }

protected:
    virtual Map LoadInternal(IEntryReader& reader) const = 0;

    void LoadTable() const override
    {
        if (IsLoaded() || !Reader())
            return;
        this->SetDic(LoadInternal(*Reader()));
        ClearDataSource();
        this->RaiseLoaded();
    }
};
}  // namespace DictionaryInfo

#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "dictionary/core/DictionaryEntry.h"
#include "dictionary/serialization/OrderedMap.h"

namespace DictionaryInfo
{
// A table entry: loads its map through one loader of the reader, then gives the reader back. A
// failed load keeps the reader, so the next Load tries again.
template <class TKey, class TValue>
class CollectionEntry : public DictionaryEntry
{
public:
    using Map = Serialization::OrderedMap<TKey, TValue>;

    using DictionaryEntry::DictionaryEntry;

    bool IsLoaded() const override { return _dic.has_value(); }

    void Load() override
    {
        if (IsLoaded() || !Reader())
            return;
        _dic = LoadInternal(*Reader());
        ClearDataSource();
    }

    // The loaded table; null before it has loaded.
    const Map* Dic() const { return _dic ? &*_dic : nullptr; }

    // The loaded table; fails before it has loaded.
    const Map& Table() const
    {
        if (!_dic)
            throw std::logic_error("the entry " + Key() + " is not loaded");
        return *_dic;
    }

protected:
    virtual Map LoadInternal(IEntryReader& reader) = 0;

private:
    std::optional<Map> _dic;
};
}  // namespace DictionaryInfo

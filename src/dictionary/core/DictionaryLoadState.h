#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "dictionary/serialization/OrderedMap.h"

namespace DictionaryInfo
{
// What the readers of one parse hand on to the dictionary they fill, besides its tables: kept by
// that dictionary, so two dictionaries loaded at once never share it. Readers reach it through
// the parse's serialization context (GetShared).
class DictionaryLoadState
{
public:
    using Icons = Serialization::OrderedMap<int32_t, std::string>;

    // The icon of an empty map cell for each fraction; the reader of the empty location replaces
    // them.
    void SetEmptyLocationIcons(Icons icons)
    {
        std::lock_guard lock(_mutex);
        _emptyLocationIcons = std::move(icons);
    }

    Icons EmptyLocationIcons() const
    {
        std::lock_guard lock(_mutex);
        return _emptyLocationIcons;
    }

private:
    mutable std::mutex _mutex;
    Icons _emptyLocationIcons;
};
}  // namespace DictionaryInfo

#pragma once

#include <functional>
#include <map>
#include <type_traits>

#include <tsl/ordered_map.h>

#include "dictionary/core/EnumComparer.h"

namespace Serialization
{
template <class K, bool IsEnum = std::is_enum_v<K>>
struct KeyTraits
{
    using Hash = std::hash<K>;
    using Equal = std::equal_to<K>;
};

template <class K>
struct KeyTraits<K, true>
{
    using Hash = EnumComparer<K>;
    // Equality of two enumeration values is already that of their integers.
    using Equal = std::equal_to<K>;
};

// The map of every dictionary table: enumerates in insertion order, which is file order; a key
// read twice keeps the place of its first occurrence and the value of its last.
template <class K, class V>
using OrderedMap = tsl::ordered_map<K, V, typename KeyTraits<K>::Hash, typename KeyTraits<K>::Equal>;

// A table kept in ascending key order.
template <class K, class V>
using SortedMap = std::map<K, V>;
}  // namespace Serialization

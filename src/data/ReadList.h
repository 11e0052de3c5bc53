#pragma once

#include <vector>

#include "data/ItemFactory.h"
#include "net/JSONArray.h"
#include "net/JSONNode.h"

namespace Data
{
// One element per member of the node's JSON array, in array order, each built by the default
// factory of T with the given arguments (a receive time, say). A node that is null or not an
// array, or a T without a default factory, gives an empty list.
template <class T, class... Args>
std::vector<ArrayItem<T>> ReadList(const SimpleJson::JSONNodePtr& node, const Args&... args)
{
    std::vector<ArrayItem<T>> list;
    if constexpr (ItemFactory<T>::HasDefault)
    {
        if (node && node->IsArray())
        {
            const auto& items = static_cast<const SimpleJson::JSONArray&>(*node).Items();
            list.reserve(items.size());
            for (const auto& item : items)
                list.push_back(ItemFactory<T>::Create(item, args...));
        }
    }
    return list;
}
}  // namespace Data

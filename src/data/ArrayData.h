#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "data/ItemFactory.h"
#include "data/ReadList.h"
#include "net/JSONNode.h"

namespace Data
{
// A small value holding one list of T, read from a JSON array. Copies share the list, so a
// record's cached list is seen by every copy handed out.
template <class T>
class ArrayData
{
public:
    using Item = ArrayItem<T>;
    using ListType = std::vector<Item>;

    // No list yet.
    ArrayData() = default;

    // The list of the node's elements (see ReadList); the arguments go to each element.
    template <class... Args>
    explicit ArrayData(const SimpleJson::JSONNodePtr& node, const Args&... args)
        : _list(std::make_shared<ListType>(ReadList<T>(node, args...)))
    {
    }

    // The list, created empty on this copy when there is none.
    const std::shared_ptr<ListType>& List()
    {
        if (!_list)
            _list = std::make_shared<ListType>();
        return _list;
    }
    // The list as it is: null when there is none.
    const std::shared_ptr<ListType>& ListOrNull() const { return _list; }

    int32_t Count() const { return _list ? static_cast<int32_t>(_list->size()) : 0; }

    // Throws std::out_of_range for an index outside the list.
    const Item& operator[](int32_t index) const
    {
        if (!_list || index < 0)
            throw std::out_of_range("ArrayData index");
        return _list->at(static_cast<size_t>(index));
    }

private:
    std::shared_ptr<ListType> _list;
};
}  // namespace Data

#pragma once

#include <memory>
#include <type_traits>

#include "data/Make.h"
#include "data/ReadScalar.h"
#include "net/JSONNode.h"

namespace Data
{
// What a list of T holds: a shared record for record types, the value itself otherwise.
template <class T>
using ArrayItem = std::conditional_t<Record<T>, std::shared_ptr<T>, T>;

// The default way to build one element of a list or dictionary from its node.
//
// Records are built through Make from (node, args...) when they have such a constructor, else
// from (node) alone; so countdown records get the receive time that the list reader is given
// and plain records ignore it. Scalars and enumerations read the node's value without
// converting it. Other types have no default factory, and lists of them stay empty.
template <class T>
class ItemFactory
{
public:
    using Item = ArrayItem<T>;

    static constexpr bool HasDefault = Record<T> || ScalarField<T>;

    template <class... Args>
    static Item Create(const SimpleJson::JSONNodePtr& node, const Args&... args)
    {
        if constexpr (Record<T>)
        {
            if constexpr (std::is_constructible_v<T, const SimpleJson::JSONNodePtr&, const Args&...>)
            {
                return Make<T>(node, args...);
            }
            else
            {
                static_assert(std::is_constructible_v<T, const SimpleJson::JSONNodePtr&>,
                              "the record cannot be built from a node and these arguments");
                return Make<T>(node);
            }
        }
        else if constexpr (ScalarField<T>)
        {
            return node ? ReadScalar<T>(*node) : T{};
        }
        else
        {
            static_assert(HasDefault, "no default factory for this type");
            return Item{};
        }
    }
};
}  // namespace Data

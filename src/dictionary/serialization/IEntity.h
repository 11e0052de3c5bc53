#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

namespace Serialization
{
template <class T>
struct IsSharedPtr : std::false_type
{
};

template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
{
};

// True for a null pointer; a value held by value is never null.
template <class T>
bool IsNullValue(const T& value)
{
    if constexpr (IsSharedPtr<T>::value)
        return value == nullptr;
    else
        return false;
}

// The key under which an entity dictionary stores a record: its `Id`, a data member or, where
// the key is computed, a member function. Works through a shared_ptr too.
template <class T>
auto EntityId(const T& entity)
{
    if constexpr (IsSharedPtr<T>::value)
        return EntityId(*entity);
    else if constexpr (requires { entity.Id(); })
        return entity.Id();
    else
        return entity.Id;
}

// A record (or a pointer to one) whose `Id` is a key of type K.
template <class T, class K>
concept IEntity = requires(const T& entity)
{
    {
        EntityId(entity)
        } -> std::convertible_to<K>;
};
}  // namespace Serialization

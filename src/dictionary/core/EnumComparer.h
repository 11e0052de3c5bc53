#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Equality and hash of an enumeration key by its integer value, for every enumeration-keyed
// table: two keys are equal when their values are, and a key's hash is its value. A value
// outside the enumeration's named ones is compared and hashed like any other. Serves as both
// the hash and the key-equality argument of an unordered container.
template <class E>
struct EnumComparer
{
    static_assert(std::is_enum_v<E>, "EnumComparer is for enumerations");
    using Underlying = std::underlying_type_t<E>;

    static bool Equals(E x, E y) { return static_cast<Underlying>(x) == static_cast<Underlying>(y); }
    static Underlying GetHashCode(E x) { return static_cast<Underlying>(x); }

    bool operator()(E x, E y) const { return Equals(x, y); }
    size_t operator()(E x) const { return static_cast<size_t>(GetHashCode(x)); }
};

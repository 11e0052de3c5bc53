#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

#include "net/JSONNode.h"
#include "net/json/Decimal.h"

namespace Data
{
// Scalar types a record reads from a node: numbers, flags, texts, decimals and enumerations.
template <class T>
concept ScalarField = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::same_as<T, std::string> ||
    std::same_as<T, SimpleJson::Decimal>;

// Reads a node as T without converting it: the node keeps its stored value and type, so the
// same member can be read again as another type (a flag that is also a duration, a tag that is
// also a countdown). Objects and arrays read as 0, false or "".
template <ScalarField T>
T ReadScalar(const SimpleJson::JSONNode& node)
{
    if constexpr (std::is_enum_v<T>)
    {
        return static_cast<T>(ReadScalar<std::underlying_type_t<T>>(node));
    }
    else if constexpr (std::same_as<T, bool>)
    {
        return node.PeekBool();
    }
    else if constexpr (std::same_as<T, std::string>)
    {
        return node.Value();
    }
    else if constexpr (std::same_as<T, SimpleJson::Decimal>)
    {
        return node.PeekDecimal();
    }
    else if constexpr (std::same_as<T, float>)
    {
        return node.PeekFloat();
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        return static_cast<T>(node.PeekDouble());
    }
    else if constexpr (std::same_as<T, int32_t>)
    {
        return node.PeekInt();
    }
    else if constexpr (std::same_as<T, uint32_t>)
    {
        return node.PeekUInt();
    }
    else if constexpr (std::is_unsigned_v<T> && sizeof(T) == sizeof(uint64_t))
    {
        return static_cast<T>(node.PeekULong());
    }
    else if constexpr (std::is_signed_v<T> && sizeof(T) == sizeof(int64_t))
    {
        return static_cast<T>(node.PeekLong());
    }
    else
    {
        // Narrow integers: read wide, keep the low bits as a cast would.
        return static_cast<T>(node.PeekLong());
    }
}
}  // namespace Data

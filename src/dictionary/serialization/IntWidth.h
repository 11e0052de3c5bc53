#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Serialization
{
// The declared width of an integer in the binary form. Every integer a record writes goes
// through one of these, checked for range.
enum class IntWidth : int32_t
{
    Byte = 0,    // uint8
    Short = 1,   // int16
    UShort = 2,  // uint16
    Int = 3,     // int32
    Long = 4,    // int64
};

// The width a C++ integer type stands for: uint8_t, int16_t, uint16_t, int32_t or int64_t.
template <class W>
constexpr IntWidth WidthOf()
{
    if constexpr (std::is_same_v<W, uint8_t>)
        return IntWidth::Byte;
    else if constexpr (std::is_same_v<W, int16_t>)
        return IntWidth::Short;
    else if constexpr (std::is_same_v<W, uint16_t>)
        return IntWidth::UShort;
    else if constexpr (std::is_same_v<W, int32_t>)
        return IntWidth::Int;
    else
    {
        static_assert(std::is_same_v<W, int64_t>,
                      "a declared width is uint8_t, int16_t, uint16_t, int32_t or int64_t");
        return IntWidth::Long;
    }
}

// "byte", "short", "ushort", "int" or "long".
std::string_view IntWidthName(IntWidth width);
}  // namespace Serialization

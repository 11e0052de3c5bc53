#pragma once

#include <cstdint>

// Tags through which a record's field list names the binary form of each field:
//   v.Int(Level, Form::U8, "l", "Level");
//   v.List(Icons, Form::With<IconSerializer>, Form::U8, "icons", "Icons");
namespace Serialization::Form
{
// A declared integer width.
template <class W>
struct WidthTag
{
    using Type = W;
};

inline constexpr WidthTag<uint8_t> U8{};
inline constexpr WidthTag<int16_t> I16{};
inline constexpr WidthTag<uint16_t> U16{};
inline constexpr WidthTag<int32_t> I32{};
inline constexpr WidthTag<int64_t> I64{};

// Values read and written by a serializer class.
template <class S>
struct SerializerTag
{
    using Type = S;
};

template <class S>
inline constexpr SerializerTag<S> With{};

// Records created as class X and kept as their base.
template <class X>
struct AsTag
{
    using Type = X;
};

template <class X>
inline constexpr AsTag<X> As{};
}  // namespace Serialization::Form

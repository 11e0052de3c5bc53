#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dictionary/serialization/IntWidth.h"

namespace Serialization
{
class BinarySerializingContext;
}

namespace Serialization::Binary
{
// Writes the binary form into a growing byte buffer. Every integer goes through a declared
// width: a value that does not fit fails with std::overflow_error and nothing of it is written;
// a value that fits is recorded under its statistics name in the context (when there is one).
class BinaryWriter
{
public:
    explicit BinaryWriter(BinarySerializingContext* context, size_t initialCapacity = 0);

    BinarySerializingContext* Context() const { return _context; }
    void SetContext(BinarySerializingContext* context) { _context = context; }

    // Forms without a width and without statistics.
    void WriteBytes(std::span<const uint8_t> bytes);
    // A 7-bit-group byte length, then the UTF-8 bytes.
    void WriteString(std::string_view text);
    void WriteBool(bool value);
    void WriteSingle(float value);
    void WriteDouble(double value);

    // `value` (an integer or an enumeration, taken by its numeric value) with the declared width W
    // (uint8_t, int16_t, uint16_t, int32_t or int64_t), recorded under `key`.
    template <class W, class T>
    void Write(T value, std::string_view key)
    {
        if constexpr (std::is_enum_v<T>)
        {
            Write<W>(static_cast<std::underlying_type_t<T>>(value), key);
        }
        else
        {
            static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "an integer or an enumeration");
            static_assert(sizeof(T) < sizeof(int64_t) || std::is_signed_v<T>, "the value must fit int64");
            WriteIntInternal(static_cast<int64_t>(value), key, WidthOf<W>());
        }
    }

    void WriteIntInternal(int64_t value, std::string_view key, IntWidth width);

    size_t Position() const { return _bytes.size(); }
    // Everything written so far.
    std::vector<uint8_t> GetAllBytes() const { return _bytes; }
    const std::vector<uint8_t>& Bytes() const { return _bytes; }

private:
    void WriteLittleEndian(uint64_t value, size_t size);

    std::vector<uint8_t> _bytes;
    BinarySerializingContext* _context;
};
}  // namespace Serialization::Binary

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Serialization::Binary
{
// Reads the little-endian primitive forms of the dictionary from a view on bytes it does not
// own. Every read checks the bytes left first and fails with a SerializationError instead of
// reading past the end; nothing is allocated for a length or count the data cannot hold.
class BinaryReader
{
public:
    explicit BinaryReader(std::span<const uint8_t> data) : _data(data) {}

    size_t Position() const { return _position; }
    size_t Length() const { return _data.size(); }
    size_t Remaining() const { return _data.size() - _position; }

    uint8_t ReadByte();
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    int64_t ReadInt64();
    float ReadSingle();
    double ReadDouble();
    // 0 is false, any other byte true.
    bool ReadBoolean();
    // A byte length as 7-bit groups (low first, at most 5 bytes), then that many bytes of UTF-8.
    // Invalid UTF-8 sequences become U+FFFD.
    std::string ReadString();
    std::span<const uint8_t> ReadBytes(size_t count);

    // One element count of the declared width TCount (uint8_t, int16_t, uint16_t or int32_t),
    // as an int; signed widths may give a negative count, which the collection readers refuse.
    template <class TCount>
    int32_t ReadCount()
    {
        if constexpr (std::is_same_v<TCount, uint8_t>)
            return ReadByte();
        else if constexpr (std::is_same_v<TCount, int16_t>)
            return ReadInt16();
        else if constexpr (std::is_same_v<TCount, uint16_t>)
            return ReadUInt16();
        else if constexpr (std::is_same_v<TCount, int32_t>)
            return ReadInt32();
        else
            throw std::invalid_argument(InvalidCountTypeMessage(CountTypeName<TCount>()));
    }

    // Fails unless 0 <= count and count elements of at least elementSize bytes each fit in the
    // bytes left. Collection readers call it before they reserve room for count elements.
    void CheckCount(int64_t count, size_t elementSize = 1) const;

private:
    template <class T>
    static const char* CountTypeName()
    {
        if constexpr (std::is_same_v<T, int8_t>)
            return "SByte";
        else if constexpr (std::is_same_v<T, uint32_t>)
            return "UInt32";
        else if constexpr (std::is_same_v<T, int64_t>)
            return "Int64";
        else if constexpr (std::is_same_v<T, uint64_t>)
            return "UInt64";
        else
            return typeid(T).name();
    }
    static std::string InvalidCountTypeMessage(const char* typeName);

    void Require(size_t count) const;
    uint64_t ReadLittleEndian(size_t size);

    std::span<const uint8_t> _data;
    size_t _position = 0;
};
}  // namespace Serialization::Binary

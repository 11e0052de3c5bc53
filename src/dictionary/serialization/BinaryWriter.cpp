#include "dictionary/serialization/BinaryWriter.h"

#include <bit>
#include <limits>
#include <stdexcept>

#include "dictionary/serialization/BinarySerializingContext.h"

namespace Serialization::Binary
{
namespace
{
template <class T>
void CheckRange(int64_t value, const char* message)
{
    if (value < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        value > static_cast<int64_t>(std::numeric_limits<T>::max()))
    {
        throw std::overflow_error(message);
    }
}
}  // namespace

BinaryWriter::BinaryWriter(BinarySerializingContext* context, size_t initialCapacity) : _context(context)
{
    _bytes.reserve(initialCapacity);
}

void BinaryWriter::WriteLittleEndian(uint64_t value, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        _bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void BinaryWriter::WriteBytes(std::span<const uint8_t> bytes)
{
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

void BinaryWriter::WriteString(std::string_view text)
{
    auto length = static_cast<uint64_t>(text.size());
    if (length > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("string too long for the binary form");
    while (length >= 0x80)
    {
        _bytes.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    _bytes.push_back(static_cast<uint8_t>(length));
    WriteBytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void BinaryWriter::WriteBool(bool value)
{
    _bytes.push_back(value ? 1 : 0);
}

void BinaryWriter::WriteSingle(float value)
{
    WriteLittleEndian(std::bit_cast<uint32_t>(value), 4);
}

void BinaryWriter::WriteDouble(double value)
{
    WriteLittleEndian(std::bit_cast<uint64_t>(value), 8);
}

void BinaryWriter::WriteIntInternal(int64_t value, std::string_view key, IntWidth width)
{
    switch (width)
    {
        case IntWidth::Byte:
            CheckRange<uint8_t>(value, "Value was either too large or too small for an unsigned byte.");
            WriteLittleEndian(static_cast<uint64_t>(value), 1);
            break;
        case IntWidth::Short:
            CheckRange<int16_t>(value, "Value was either too large or too small for an Int16.");
            WriteLittleEndian(static_cast<uint64_t>(value), 2);
            break;
        case IntWidth::UShort:
            CheckRange<uint16_t>(value, "Value was either too large or too small for a UInt16.");
            WriteLittleEndian(static_cast<uint64_t>(value), 2);
            break;
        case IntWidth::Int:
            CheckRange<int32_t>(value, "Value was either too large or too small for an Int32.");
            WriteLittleEndian(static_cast<uint64_t>(value), 4);
            break;
        case IntWidth::Long:
            WriteLittleEndian(static_cast<uint64_t>(value), 8);
            break;
        default:
            return;
    }
    if (_context != nullptr)
        _context->AddValue(key, value, width);
}
}  // namespace Serialization::Binary

#include "dictionary/serialization/BinaryReader.h"

#include <bit>
#include <string_view>

#include <fmt/format.h>

#include "dictionary/serialization/SerializationError.h"
#include "platform/core/Utf16.h"

namespace Serialization::Binary
{
void BinaryReader::Require(size_t count) const
{
    if (count > Remaining())
    {
        throw SerializationError(
            fmt::format("end of data: {} bytes needed at offset {}, {} left", count, _position, Remaining()));
    }
}

uint64_t BinaryReader::ReadLittleEndian(size_t size)
{
    Require(size);
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= static_cast<uint64_t>(_data[_position + i]) << (8 * i);
    _position += size;
    return value;
}

uint8_t BinaryReader::ReadByte()
{
    return static_cast<uint8_t>(ReadLittleEndian(1));
}

int16_t BinaryReader::ReadInt16()
{
    return static_cast<int16_t>(ReadLittleEndian(2));
}

uint16_t BinaryReader::ReadUInt16()
{
    return static_cast<uint16_t>(ReadLittleEndian(2));
}

int32_t BinaryReader::ReadInt32()
{
    return static_cast<int32_t>(ReadLittleEndian(4));
}

int64_t BinaryReader::ReadInt64()
{
    return static_cast<int64_t>(ReadLittleEndian(8));
}

float BinaryReader::ReadSingle()
{
    return std::bit_cast<float>(static_cast<uint32_t>(ReadLittleEndian(4)));
}

double BinaryReader::ReadDouble()
{
    return std::bit_cast<double>(ReadLittleEndian(8));
}

bool BinaryReader::ReadBoolean()
{
    return ReadByte() != 0;
}

std::string BinaryReader::ReadString()
{
    const size_t start = _position;
    uint32_t length = 0;
    for (int group = 0;; ++group)
    {
        if (group == 5)
            throw SerializationError(
                fmt::format("bad string length prefix at offset {}: more than 5 bytes", start));
        const uint8_t byte = ReadByte();
        if (group == 4 && byte > 0x0F)
            throw SerializationError(
                fmt::format("bad string length prefix at offset {}: over 32 bits", start));
        length |= static_cast<uint32_t>(byte & 0x7F) << (7 * group);
        if ((byte & 0x80) == 0)
            break;
    }
    if (length > Remaining())
    {
        throw SerializationError(fmt::format(
            "string length {} at offset {} runs past the end ({} bytes left)", length, start, Remaining()));
    }
    const auto bytes = ReadBytes(length);
    return Utf16::Sanitize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::span<const uint8_t> BinaryReader::ReadBytes(size_t count)
{
    Require(count);
    auto bytes = _data.subspan(_position, count);
    _position += count;
    return bytes;
}

std::string BinaryReader::InvalidCountTypeMessage(const char* typeName)
{
    return fmt::format("Invalid TCount({}). It could be byte, short, ushort or int", typeName);
}

void BinaryReader::CheckCount(int64_t count, size_t elementSize) const
{
    if (count < 0)
        throw SerializationError(fmt::format("negative count {} at offset {}", count, _position));
    const uint64_t needed = static_cast<uint64_t>(count) * (elementSize == 0 ? 1 : elementSize);
    if (static_cast<uint64_t>(count) > Remaining() || needed > Remaining())
    {
        throw SerializationError(
            fmt::format("count {} at offset {} exceeds the {} bytes left", count, _position, Remaining()));
    }
}
}  // namespace Serialization::Binary

#include "dictionary/core/BinaryEntryReader.h"

#include <exception>
#include <span>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "app/UtilsHelper.h"
#include "dictionary/serialization/SerializationError.h"

namespace DictionaryInfo
{
BinaryEntryReader::BinaryEntryReader(std::vector<uint8_t>&& bytes)
{
    ParseHeader(bytes);
    _bytes = std::move(bytes);
}

BinaryEntryReader::BinaryEntryReader(const std::vector<uint8_t>& bytes)
{
    ParseHeader(bytes);
    _bytes = bytes;
}

void BinaryEntryReader::ParseHeader(std::span<const uint8_t> bytes)
{
    Serialization::Binary::BinaryReader reader(bytes);
    SetVersion(reader.ReadInt16());
    const uint8_t sectorCount = reader.ReadByte();
    _sectors.reserve(sectorCount);
    int64_t offset = 3 + 8 * static_cast<int64_t>(sectorCount);
    for (uint8_t row = 0; row < sectorCount; ++row)
    {
        const int32_t key = reader.ReadInt32();
        const int32_t length = reader.ReadInt32();
        _sectors.insert_or_assign(key, SectorInfo{offset, length});
        // A replaced row still takes its place in the layout.
        offset += length;
    }
}

void BinaryEntryReader::Load(std::string_view loader, std::string_view key, const BinaryLoad& binary,
                             const JsonLoad& /*json*/)
{
    try
    {
        if (_disposed)
            throw Serialization::SerializationError("the reader was disposed");
        const int32_t hash = Utils::Helper::GetDeterministicHashCode(key);
        const auto found = _sectors.find(hash);
        if (found == _sectors.end())
            throw Serialization::SerializationError(fmt::format("no sector under the key {}", hash));
        const auto& sector = found->second;
        if (sector.Count < 0 || sector.Index < 0 ||
            sector.Index + static_cast<int64_t>(sector.Count) > static_cast<int64_t>(_bytes.size()))
        {
            throw Serialization::SerializationError(
                fmt::format("sector {} at offset {} of length {} lies outside the file of {} bytes", hash,
                            sector.Index, sector.Count, _bytes.size()));
        }
        Serialization::Binary::BinaryReader reader(std::span<const uint8_t>(_bytes).subspan(
            static_cast<size_t>(sector.Index), static_cast<size_t>(sector.Count)));
        binary(reader, Context());
    }
    catch (...)
    {
        std::throw_with_nested(
            std::runtime_error(fmt::format("BinaryEntryReader.{}: error when parse {}", loader, key)));
    }
}

void BinaryEntryReader::Dispose()
{
    EntryReader::Dispose();
    _disposed = true;
    _bytes.clear();
    _bytes.shrink_to_fit();
    _sectors.clear();
}
}  // namespace DictionaryInfo

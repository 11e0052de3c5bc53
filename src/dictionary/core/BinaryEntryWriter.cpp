#include "dictionary/core/BinaryEntryWriter.h"

#include <stdexcept>

#include "app/UtilsHelper.h"
#include "dictionary/serialization/BinarySerializingContext.h"

namespace DictionaryInfo
{
namespace
{
constexpr size_t SectorCapacity = 51200;
}

BinaryEntryWriter::BinaryEntryWriter(Serialization::BinarySerializingContext& context) : _context(context) {}

void BinaryEntryWriter::CheckNotDisposed() const
{
    if (_disposed)
        throw std::logic_error("BinaryEntryWriter was disposed");
}

void BinaryEntryWriter::Write(std::string_view key, const WriteFunc& writeFunc)
{
    CheckNotDisposed();
    Serialization::Binary::BinaryWriter writer(&_context, SectorCapacity);
    writeFunc(writer);
    _sectors.insert_or_assign(Utils::Helper::GetDeterministicHashCode(key), writer.GetAllBytes());
}

std::vector<uint8_t> BinaryEntryWriter::GetAllBytes()
{
    CheckNotDisposed();
    size_t size = 3 + 8 * _sectors.size();
    for (const auto& [key, bytes] : _sectors)
        size += bytes.size();
    Serialization::Binary::BinaryWriter writer(&_context, size);
    writer.Write<int16_t>(_version, "Version");
    writer.Write<uint8_t>(static_cast<int64_t>(_sectors.size()), "sectors.Count");
    for (const auto& [key, bytes] : _sectors)
    {
        writer.Write<int32_t>(key, "sectors.Key");
        writer.Write<int32_t>(static_cast<int64_t>(bytes.size()), "sectors.Value");
    }
    for (const auto& [key, bytes] : _sectors)
        writer.WriteBytes(bytes);
    return writer.GetAllBytes();
}

void BinaryEntryWriter::Dispose()
{
    _sectors.clear();
    _disposed = true;
}
}  // namespace DictionaryInfo

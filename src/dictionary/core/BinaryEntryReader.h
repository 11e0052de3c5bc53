#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "dictionary/core/EntryReader.h"

namespace DictionaryInfo
{
// Reader of the binary dictionary file:
//   offset 0       int16  version (sign-extended)
//   offset 2       uint8  sector count N
//   offset 3 + 8k  int32  key of row k (Utils::Helper::GetDeterministicHashCode of the entry name)
//   offset 7 + 8k  int32  byte length of row k
//   offset 3 + 8N  the sectors of the rows, back to back in row order.
// Only the header and the table are parsed up front; a sector is read through a view on the one
// byte array when its entry loads. A row stored twice under one key keeps the later one. Every
// failure of a load (no row, a row outside the file, bad content) is wrapped in an error
// "BinaryEntryReader.<loader>: error when parse <entry name>" with the cause nested in it.
class BinaryEntryReader : public EntryReader
{
public:
    struct SectorInfo
    {
        // Offset of the sector's first byte; 64 bits, since lengths add up past 32.
        int64_t Index = 0;
        int32_t Count = 0;
    };

    // Parses the header and the table; a file too short for them fails here, unwrapped. The
    // reader keeps the bytes and never copies them afterwards. Given the bytes to keep, it takes
    // them only once the header has parsed, so a caller whose file fails there still has it.
    explicit BinaryEntryReader(std::vector<uint8_t>&& bytes);
    explicit BinaryEntryReader(const std::vector<uint8_t>& bytes);

    template <class TCount>
    static int32_t ReadCount(Serialization::Binary::BinaryReader& reader)
    {
        return reader.ReadCount<TCount>();
    }

    const std::unordered_map<int32_t, SectorInfo>& Sectors() const { return _sectors; }

    void Dispose() override;

protected:
    void Load(std::string_view loader, std::string_view key, const BinaryLoad& binary,
              const JsonLoad& json) override;

private:
    void ParseHeader(std::span<const uint8_t> bytes);

    std::vector<uint8_t> _bytes;
    std::unordered_map<int32_t, SectorInfo> _sectors;
    bool _disposed = false;
};
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "dictionary/core/IEntryWriter.h"

namespace DictionaryInfo
{
// Produces a binary dictionary file (the form BinaryEntryReader reads) from the sectors its
// entries write. The output is stricter than what the reader accepts: rows sorted by key as
// signed integers, no key twice, the version and the sector count checked against their widths.
// The statistics of every sector and of the header gather in the caller's context. One thread.
class BinaryEntryWriter : public IEntryWriter
{
public:
    explicit BinaryEntryWriter(Serialization::BinarySerializingContext& context);
    BinaryEntryWriter(const BinaryEntryWriter&) = delete;
    BinaryEntryWriter& operator=(const BinaryEntryWriter&) = delete;

    Serialization::BinarySerializingContext& Context() override { return _context; }
    int32_t Version() const { return _version; }
    void SetVersion(int32_t version) { _version = version; }

    using IEntryWriter::Write;
    void Write(std::string_view key, const WriteFunc& writeFunc) override;

    // The whole file: header, sector table, sectors. Repeatable; the sectors stay.
    std::vector<uint8_t> GetAllBytes();

    // Drops the sectors; any later write fails.
    void Dispose();

    size_t SectorCount() const { return _sectors.size(); }

private:
    void CheckNotDisposed() const;

    Serialization::BinarySerializingContext& _context;
    int32_t _version = 0;
    // By key, which is also the order of the file.
    std::map<int32_t, std::vector<uint8_t>> _sectors;
    bool _disposed = false;
};
}  // namespace DictionaryInfo

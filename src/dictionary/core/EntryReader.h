#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dictionary/core/IEntryReader.h"
#include "dictionary/serialization/SerializationContext.h"

namespace DictionaryInfo
{
// What both entry readers share: the file's version, one serialization context for every load
// of the file, and the count of entries that still hold the reader.
class EntryReader : public IEntryReader
{
public:
    EntryReader();
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    int32_t ReferencesCount() const override { return _referencesCount.load(std::memory_order_acquire); }
    void IncrementReferences() override { _referencesCount.fetch_add(1, std::memory_order_acq_rel); }
    int32_t DecrementReferences() override
    {
        return _referencesCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    }
    int32_t Version() const override { return _version; }

    // Null once disposed.
    Serialization::ISerializationContext* Context() const override { return _context.get(); }

    // Disposes the context; may run more than once.
    void Dispose() override;

protected:
    void SetVersion(int32_t version) { _version = version; }

private:
    int32_t _version = 0;
    std::unique_ptr<Serialization::SerializationContext> _context;
    std::atomic<int32_t> _referencesCount{0};
};
}  // namespace DictionaryInfo

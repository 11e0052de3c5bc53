#pragma once

#include <memory>
#include <string>

#include "dictionary/core/IDictionaryEntry.h"
#include "dictionary/core/IEntryReader.h"

namespace DictionaryInfo
{
// The name and the held reader that every entry kind shares. Each holder takes one reference on
// the reader; the holder whose release takes the count to 0 disposes it, on its own thread.
class DictionaryEntry : public IDictionaryEntry
{
public:
    explicit DictionaryEntry(std::string key) : _key(std::move(key)) {}
    ~DictionaryEntry() override { ClearDataSource(); }
    DictionaryEntry(const DictionaryEntry&) = delete;
    DictionaryEntry& operator=(const DictionaryEntry&) = delete;

    const std::string& Key() const override { return _key; }

    void SetReader(std::shared_ptr<IEntryReader> reader) override
    {
        _entryReader = std::move(reader);
        if (_entryReader)
            _entryReader->IncrementReferences();
    }

    // Gives the reader back. Only the release that ends the count disposes, so two loading threads
    // giving back the last two references never both dispose.
    void ClearDataSource() const
    {
        if (!_entryReader)
            return;
        auto reader = std::move(_entryReader);
        _entryReader.reset();
        if (reader->DecrementReferences() < 1)
            reader->Dispose();
    }

protected:
    const std::shared_ptr<IEntryReader>& Reader() const { return _entryReader; }

private:
    std::string _key;
    // Given back from the reads that load on first use, which are const.
    mutable std::shared_ptr<IEntryReader> _entryReader;
};
}  // namespace DictionaryInfo

#pragma once

#include <memory>
#include <string>

#include "dictionary/core/IDictionaryEntry.h"
#include "dictionary/core/IEntryReader.h"

namespace DictionaryInfo
{
// The name and the held reader that every entry kind shares. Each holder takes one reference on
// the reader; the holder that gives back the last one disposes it.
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

    // Gives the reader back.
    void ClearDataSource()
    {
        if (!_entryReader)
            return;
        auto reader = std::move(_entryReader);
        _entryReader.reset();
        reader->DecrementReferences();
        if (reader->ReferencesCount() < 1)
            reader->Dispose();
    }

protected:
    const std::shared_ptr<IEntryReader>& Reader() const { return _entryReader; }

private:
    std::string _key;
    std::shared_ptr<IEntryReader> _entryReader;
};
}  // namespace DictionaryInfo

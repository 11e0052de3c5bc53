#pragma once

#include <memory>
#include <string>

namespace DictionaryInfo
{
class IEntryReader;
class IEntryWriter;

// One named unit of the dictionary file: a table or a single object. It takes the file's reader,
// loads its content from it once, gives the reader back, and can write its content to a writer.
class IDictionaryEntry
{
public:
    virtual ~IDictionaryEntry() = default;

    // The entry name: the sector's key in the binary file, the member's name in the JSON file.
    virtual const std::string& Key() const = 0;
    virtual void SetReader(std::shared_ptr<IEntryReader> reader) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Load() = 0;
    virtual void Write(IEntryWriter& writer) const = 0;
};
}  // namespace DictionaryInfo

#pragma once

#include <memory>
#include <string>

#include "dictionary/core/ILoadable.h"

namespace DictionaryInfo
{
class IEntryReader;
class IEntryWriter;

// One named unit of the dictionary file: a table or a single object. It takes the file's reader,
// loads its content from it once, gives the reader back, and can write its content to a writer.
class IDictionaryEntry : public virtual ILoadable
{
public:
    // The entry name: the sector's key in the binary file, the member's name in the JSON file.
    virtual const std::string& Key() const = 0;
    virtual void SetReader(std::shared_ptr<IEntryReader> reader) = 0;
    virtual void Write(IEntryWriter& writer) const = 0;
    // Drops the content, the handlers and the reader; a later read finds nothing to load from.
    virtual void Dispose() = 0;
    // For logs.
    virtual std::string ToString() const = 0;
};
}  // namespace DictionaryInfo

#include "dictionary/core/EntryReader.h"

namespace DictionaryInfo
{
EntryReader::EntryReader() : _context(std::make_unique<Serialization::SerializationContext>()) {}

void EntryReader::Dispose()
{
    if (_context)
    {
        _context->Dispose();
        _context.reset();
    }
}
}  // namespace DictionaryInfo

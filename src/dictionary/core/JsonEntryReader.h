#pragma once

#include <memory>

#include "dictionary/core/EntryReader.h"

namespace SimpleJson
{
class JSONNode;
}

namespace DictionaryInfo
{
// Reader of the JSON dictionary file: one object with "version" and a member per entry name (an
// array for a collection entry, the object of a serializable object entry); a special object's
// serializer reads what it needs from the whole document. A missing collection member loads as
// an empty table. Loads only read the document, so loading threads can share it; failures pass
// through as raised.
class JsonEntryReader : public EntryReader
{
public:
    explicit JsonEntryReader(std::shared_ptr<SimpleJson::JSONNode> json);

    void Dispose() override;

protected:
    void Load(std::string_view loader, std::string_view key, const BinaryLoad& binary,
              const JsonLoad& json) override;

private:
    std::shared_ptr<SimpleJson::JSONNode> _json;
};
}  // namespace DictionaryInfo

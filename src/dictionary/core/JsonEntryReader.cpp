#include "dictionary/core/JsonEntryReader.h"

#include "dictionary/serialization/JsonRead.h"
#include "dictionary/serialization/SerializationError.h"
#include "net/JSONNode.h"

namespace DictionaryInfo
{
JsonEntryReader::JsonEntryReader(std::shared_ptr<SimpleJson::JSONNode> json) : _json(std::move(json))
{
    SetVersion(Serialization::Json::JsonRead::Int(Serialization::Json::JsonRead::Member(_json, "version")));
}

void JsonEntryReader::Load(std::string_view /*loader*/, std::string_view key, const BinaryLoad& /*binary*/,
                           const JsonLoad& json)
{
    if (!_json)
        throw Serialization::SerializationError("the reader was disposed");
    json(_json, Serialization::Json::JsonRead::Member(_json, key), Context());
}

void JsonEntryReader::Dispose()
{
    EntryReader::Dispose();
    _json.reset();
}
}  // namespace DictionaryInfo

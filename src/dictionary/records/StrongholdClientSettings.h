#pragma once

#include <optional>
#include <string>

#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// The stronghold's icon. Without a "Stronghold" node it stays unset; unset is written as "".
class StrongholdClientSettings : public ISerializable
{
public:
    std::optional<std::string> DazivuIcon;

    template <class V>
    void Describe(V& v)
    {
        if constexpr (V::IsJson)
        {
            if (!Serialization::Json::JsonRead::IsPresent(v.Data()))
                return;
        }
        std::string text = DazivuIcon.value_or(std::string());
        v.String(text, "DazivuIcon");
        if constexpr (V::IsReading)
            DazivuIcon = std::move(text);
    }
    SERIALIZABLE_RECORD(StrongholdClientSettings)
};
}  // namespace DictionaryInfo

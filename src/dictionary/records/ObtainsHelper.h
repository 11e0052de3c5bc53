#pragma once

#include <memory>
#include <string_view>

#include "dictionary/records/Obtains.h"

namespace DictionaryInfo::ObtainsHelper
{
inline std::shared_ptr<Obtains> ParseObtains(const Serialization::Json::JsonRead::Node& node,
                                             Serialization::ISerializationContext* context,
                                             std::string_view key)
{
    return Obtains::Parse(node, context, key);
}

inline std::shared_ptr<Obtains> ParseObtains(Serialization::Binary::BinaryReader& reader,
                                             Serialization::ISerializationContext* context)
{
    return Obtains::Parse(reader, context);
}

inline void Write(Serialization::Binary::BinaryWriter& writer, const std::shared_ptr<Obtains>& obtains)
{
    Obtains::Write(writer, obtains);
}

// True for no obtains and for one without conditions.
inline bool IsEmpty(const std::shared_ptr<Obtains>& obtains)
{
    return obtains == nullptr || obtains->ConditionsCount() == 0;
}

// An obtains field in a record's field list: found in JSON under `key` (falling back to the
// record's "o"), opt<entities<Condition>[uint8]> in the binary form.
template <class V>
void Describe(V& v, std::shared_ptr<Obtains>& obtains, std::string_view key)
{
    if constexpr (V::IsJson)
        obtains = Obtains::Parse(v.Data(), v.Context(), key);
    else if constexpr (V::IsReading)
        obtains = Obtains::Parse(v.Reader(), v.Context());
    else
        Obtains::Write(v.Writer(), obtains);
}
}  // namespace DictionaryInfo::ObtainsHelper

#pragma once

#include <cstdint>
#include <string>

#include "dictionary/core/KeyValuePairSerializer.h"

namespace DictionaryInfo
{
// A pair keyed by an int: int32 key under "<class>.key", then the value's form.
template <class TValue>
class IntValuePairSerializer : public KeyValuePairSerializer<int32_t, TValue>
{
protected:
    using Node = typename KeyValuePairSerializer<int32_t, TValue>::Node;

    int32_t ReadKey(const Node& node) const override { return Serialization::Json::JsonRead::Int(node); }
    int32_t ReadKey(Serialization::Binary::BinaryReader& reader) const override { return reader.ReadInt32(); }
    void WriteKey(Serialization::Binary::BinaryWriter& writer, const int32_t& key) const override
    {
        writer.Write<int32_t>(key, std::string(this->TypeName()) + ".key");
    }
};
}  // namespace DictionaryInfo

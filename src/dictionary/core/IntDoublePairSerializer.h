#pragma once

#include "dictionary/core/IntValuePairSerializer.h"

namespace DictionaryInfo
{
// An int and a double: int32 key, then float64 value (no statistics); JSON [key, value].
class IntDoublePairSerializer : public IntValuePairSerializer<double>
{
public:
    std::string_view TypeName() const override { return "IntDoublePairSerializer"; }

protected:
    double ReadValue(const Node& node) const override { return Serialization::Json::JsonRead::Double(node); }
    double ReadValue(Serialization::Binary::BinaryReader& reader) const override
    {
        return reader.ReadDouble();
    }
    void WriteValue(Serialization::Binary::BinaryWriter& writer, const double& value) const override
    {
        writer.WriteDouble(value);
    }
};
}  // namespace DictionaryInfo

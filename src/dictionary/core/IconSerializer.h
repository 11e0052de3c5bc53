#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "dictionary/serialization/ISerializer.h"
#include "dictionary/serialization/JsonRead.h"

namespace DictionaryInfo
{
// An icon by fraction: uint8 fraction id, then the icon as a string; JSON
// {"fractionId": .., "icon": ..}, the fraction 0 when absent.
class IconSerializer : public ISerializer<std::pair<int32_t, std::string>>
{
public:
    using Value = std::pair<int32_t, std::string>;

    Value Deserialize(const Serialization::Json::JsonRead::Node& data,
                      Serialization::ISerializationContext* context, bool& success) const override;
    Value Deserialize(Serialization::Binary::BinaryReader& reader,
                      Serialization::ISerializationContext* context, bool& success) const override;
    void Serialize(Serialization::Binary::BinaryWriter& writer, const Value& value) const override;
    std::string_view TypeName() const override { return "IconSerializer"; }
};
}  // namespace DictionaryInfo

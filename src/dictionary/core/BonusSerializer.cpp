#include "dictionary/core/BonusSerializer.h"

#include <string>

#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinaryWriter.h"

namespace DictionaryInfo
{
using Quorvel::Norveks::Server::API::Dictionary::BonusCategory;
using Quorvel::Norveks::Server::API::Dictionary::BonusType;
using namespace Serialization::Json;

BonusSerializer::Value BonusSerializer::Deserialize(const JsonRead::Node& data,
                                                    Serialization::ISerializationContext*, bool&) const
{
    return {static_cast<BonusType>(JsonRead::Int(JsonRead::Member(data, "bonusType"))),
            static_cast<BonusCategory>(JsonRead::Int(JsonRead::Member(data, "category")))};
}

BonusSerializer::Value BonusSerializer::Deserialize(Serialization::Binary::BinaryReader& reader,
                                                    Serialization::ISerializationContext*, bool&) const
{
    const auto type = static_cast<BonusType>(reader.ReadInt16());
    return {type, static_cast<BonusCategory>(reader.ReadByte())};
}

void BonusSerializer::Serialize(Serialization::Binary::BinaryWriter& writer, const Value& value) const
{
    const std::string name(TypeName());
    writer.Write<int16_t>(value.first, name + ".Key");
    writer.Write<uint8_t>(value.second, name + ".Value");
}
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>
#include <utility>

#include "dictionary/serialization/ISerializer.h"
#include "dictionary/serialization/JsonRead.h"

namespace Quorvel::Norveks::Server::API::Dictionary
{
// Server enumerations the serializer stores by value, without checking them against their names.
enum class BonusType : int32_t;
enum class BonusCategory : int32_t;
}  // namespace Quorvel::Norveks::Server::API::Dictionary

namespace DictionaryInfo
{
// A bonus type with its display category: int16 bonus type, then uint8 category; JSON
// {"bonusType": .., "category": ..}.
class BonusSerializer
    : public ISerializer<std::pair<Quorvel::Norveks::Server::API::Dictionary::BonusType,
                                   Quorvel::Norveks::Server::API::Dictionary::BonusCategory>>
{
public:
    using Value = std::pair<Quorvel::Norveks::Server::API::Dictionary::BonusType,
                            Quorvel::Norveks::Server::API::Dictionary::BonusCategory>;

    Value Deserialize(const Serialization::Json::JsonRead::Node& data,
                      Serialization::ISerializationContext* context, bool& success) const override;
    Value Deserialize(Serialization::Binary::BinaryReader& reader,
                      Serialization::ISerializationContext* context, bool& success) const override;
    void Serialize(Serialization::Binary::BinaryWriter& writer, const Value& value) const override;
    std::string_view TypeName() const override { return "BonusSerializer"; }
};
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/records/AllianceMenuList.h"
#include "dictionary/records/ApiEnums.h"
#include "dictionary/records/PenaltyClientSettings.h"
#include "dictionary/records/StrongholdClientSettings.h"
#include "dictionary/serialization/ISerializer.h"
#include "dictionary/serialization/JsonRead.h"
#include "dictionary/serialization/OrderedMap.h"

namespace DictionaryInfo
{
// Presentation settings published beside the tables: mostly icon and image paths, plus the base
// storage capacity of each resource and the highest level of resource locations. Read-only once
// loaded.
class ClientSettings
{
public:
    class Serializer;

    template <class K, class V>
    using Map = Serialization::OrderedMap<K, V>;

    // Icon of counselor experience when the settings name none.
    static std::string DefaultCounselorXpIconPath();

    std::string PromoAwardIllustration;
    // As the design data holds it, a text.
    std::string MaxResourceLocationLevel;
    std::optional<std::string> AllianceBattleIconPath;
    std::shared_ptr<PenaltyClientSettings> Penalty;
    std::shared_ptr<StrongholdClientSettings> Stronghold;
    std::string ClanCityIconPath;
    Map<AllianceMenuList, std::string> AllianceMenuIcons;
    // By rank, from 1; a rank may have no text. Unset when the JSON form has no node for them.
    std::optional<Map<int32_t, std::optional<std::string>>> AlliancePositionIcons;
    // Unset when the JSON form has no node for them.
    std::optional<Map<Api::AllianceResourceType, std::string>> AllianceResourceIcons;
    // By effect id.
    Map<int32_t, std::string> EffectIcons;
    std::string MoneyIconPath;
    std::string VipPointsIconPath;
    std::string XpIconPath;
    std::string CounselorXpIconPath;
    std::string CatacombXpIconPath;
    std::string PowerIconPath;
    std::string BattlePassIconPath;
    // By icon id.
    Map<int32_t, std::string> TroopSetIconPaths;

    // The four parts of the alliance city map, keys 0 to 3.
    const Map<int32_t, std::string>& AllianceCityMapParts() const { return _allianceCityMapParts; }

    // "" when the effect has no icon.
    std::string GetEffectIconPath(int32_t effectId) const;
    // Absent for a resource without an icon.
    std::optional<std::string> GetResourceIconPath(Api::ResourceType type) const;
    // 0 for a resource without a capacity.
    double GetResourceBaseCapacity(Api::ResourceType type) const;
    // "" for an item without an icon.
    std::string GetAllianceMenuIconPath(AllianceMenuList item) const;
    // Absent for a resource without an icon.
    std::optional<std::string> GetAllianceResourceIconPath(Api::AllianceResourceType type) const;
    // "" for an id without an icon.
    std::string GetTroopSetIconPath(int32_t iconId) const;

private:
    Map<int32_t, std::string> _allianceCityMapParts;
    Map<Api::ResourceType, double> _resourceBaseCapacities;
    Map<Api::ResourceType, std::string> _resourceIconPaths;
};

// Reads the settings from the whole JSON document ("clientSettings" and the first of
// "initCities") or from their sector, and writes the sector. Both readers always give a record;
// a member name that should be a number and is not fails the JSON read.
class ClientSettings::Serializer : public ISerializer<std::shared_ptr<ClientSettings>>
{
public:
    using Value = std::shared_ptr<ClientSettings>;

    Value Deserialize(const Serialization::Json::JsonRead::Node& data,
                      Serialization::ISerializationContext* context, bool& success) const override;
    Value Deserialize(Serialization::Binary::BinaryReader& reader,
                      Serialization::ISerializationContext* context, bool& success) const override;
    void Serialize(Serialization::Binary::BinaryWriter& writer, const Value& value) const override;
    std::string_view TypeName() const override { return "Serializer"; }
};
}  // namespace DictionaryInfo

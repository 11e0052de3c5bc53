/*
 * Looks up icon paths and base capacities in the client settings, and converts the settings
 * between JSON, the binary form and memory. The JSON reader picks values out of a nested tree and
 * fills in defaults, while the binary reader and Serialize walk one fixed sequence of fields and
 * must change together. Most tables share helpers that use a one-byte count and one-byte keys; the
 * effect icons use 32-bit ones. The lookups change nothing and answer an unknown key with an empty
 * text, no value or 0.
 */
#include "dictionary/records/ClientSettings.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include <fmt/format.h>

#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "dictionary/serialization/SerializationError.h"
#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONNode.h"

namespace DictionaryInfo
{
namespace JsonRead = Serialization::Json::JsonRead;
using Serialization::SerializationError;
using Serialization::Binary::BinaryReader;
using Serialization::Binary::BinaryWriter;

namespace
{
// The extension every content-bundle path carries.
constexpr std::string_view ContentBundleExtension = ".bundle";

// Pairs each resource with its member name under "QuestReward" in JSON. Only these five get an
// icon path from JSON; the binary form stores the resource type itself and does not use the names.
constexpr std::array<std::pair<Api::ResourceType, std::string_view>, 5> QuestRewardResources = {{
    {Api::ResourceType::Wood, "Wood"},
    {Api::ResourceType::Stone, "Stone"},
    {Api::ResourceType::Metal, "Metal"},
    {Api::ResourceType::Food, "Food"},
    {Api::ResourceType::Silver, "Silver"},
}};

// Returns a pointer into the map, or null for a missing key. The pointer must not outlive the map
// or a change to it, so the lookups below copy the value before they return.
template <class Map, class Key>
const typename Map::mapped_type* Find(const Map& map, const Key& key)
{
    const auto found = map.find(key);
    return found != map.end() ? &found->second : nullptr;
}

// The text of node / key when present, else `fallback`.
std::string TextOr(const JsonRead::Node& node, std::string_view key, std::string fallback)
{
    const auto member = JsonRead::Member(node, key);
    return JsonRead::IsPresent(member) ? JsonRead::Text(member) : fallback;
}

// A member name that holds a number: decimal digits with an optional sign and surrounding blanks.
int32_t ParseKey(std::string_view name, std::string_view table)
{
    std::string_view digits = name;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
        digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
        digits.remove_suffix(1);
    // std::from_chars accepts a leading minus but no plus, and skips no blanks, so both are
    // stripped by hand: " +12 " gives 12 and "-3" gives -3.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be used up. "12a" stops at the "a", a number beyond 32 bits reports an
    // error, and a blank name leaves no digits; each of them throws with the member and table
    // named.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    {
        throw SerializationError(
            fmt::format("the member \"{}\" of \"{}\" is not a decimal integer", name, table));
    }
    return value;
}

// Every member of an object node as (number, text); nothing for an absent or other node.
template <class Key>
ClientSettings::Map<Key, std::string> ReadKeyedTexts(const JsonRead::Node& settings, std::string_view table)
{
    ClientSettings::Map<Key, std::string> result;
    const auto node = JsonRead::Member(settings, table);
    if (!JsonRead::IsPresent(node) || !node->IsObject())
        return result;
    const auto& object = static_cast<const SimpleJson::JSONClass&>(*node);
    result.reserve(object.Items().size());
    // Names that parse to the same number, such as "7" and "+7", share one entry, and the one
    // visited last wins.
    for (const auto& [name, value] : object)
        result.insert_or_assign(static_cast<Key>(ParseKey(name, table)), JsonRead::Text(value));
    return result;
}

// Replaces the map with what the stream holds: a count byte, then a key byte and a text for each
// entry. WriteByteKeyedTexts writes the same layout.
template <class Key>
void ReadByteKeyedTexts(BinaryReader& reader, ClientSettings::Map<Key, std::string>& map)
{
    const int32_t count = reader.ReadByte();
    // The count comes from the input, so it is checked before memory is reserved for it.
    reader.CheckCount(count, 2);
    map.clear();
    map.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const auto key = static_cast<Key>(reader.ReadByte());
        map.insert_or_assign(key, reader.ReadString());
    }
}

// Writes the layout ReadByteKeyedTexts reads. The count and the keys are one byte wide, so a table
// has room for at most 255 entries.
template <class Map>
void WriteByteKeyedTexts(BinaryWriter& writer, const Map& map, std::string_view name)
{
    // The name only labels the values for the writer: "AllianceMenuIcons" gives
    // "ClientSettings.AllianceMenuIcons.Count" and "ClientSettings.AllianceMenuIcons.Key".
    const std::string prefix = fmt::format("ClientSettings.{}.", name);
    writer.Write<uint8_t>(static_cast<int64_t>(map.size()), prefix + "Count");
    for (const auto& [key, text] : map)
    {
        writer.Write<uint8_t>(key, prefix + "Key");
        // Holds for the alliance position icons, whose texts may be unset. An unset text is
        // written as an empty one and therefore reads back as set but empty.
        if constexpr (std::is_same_v<std::decay_t<decltype(text)>, std::optional<std::string>>)
            writer.WriteString(text.value_or(std::string()));
        else
            writer.WriteString(text);
    }
}
}  // namespace

// Gives "resources/quest_reward/10.bundle", which the JSON reader uses when "CounselorXp" is
// absent.
std::string ClientSettings::DefaultCounselorXpIconPath()
{
    return "resources/quest_reward/10" + std::string(ContentBundleExtension);
}

std::string ClientSettings::GetEffectIconPath(int32_t effectId) const
{
    const auto* path = Find(EffectIcons, effectId);
    return path ? *path : std::string();
}

// No value means the type has no entry. An entry with an empty path is returned as an empty text,
// so callers have to handle both.
std::optional<std::string> ClientSettings::GetResourceIconPath(Api::ResourceType type) const
{
    const auto* path = Find(_resourceIconPaths, type);
    return path ? std::optional<std::string>(*path) : std::nullopt;
}

// Gives 0 for a type without an entry, which a caller cannot tell from a stored capacity of 0.
double ClientSettings::GetResourceBaseCapacity(Api::ResourceType type) const
{
    const auto* capacity = Find(_resourceBaseCapacities, type);
    return capacity ? *capacity : 0.0;
}

std::string ClientSettings::GetAllianceMenuIconPath(AllianceMenuList item) const
{
    const auto* path = Find(AllianceMenuIcons, item);
    return path ? *path : std::string();
}

// Gives no value in two cases: the whole table is unset, or it is set but lacks the type.
std::optional<std::string> ClientSettings::GetAllianceResourceIconPath(Api::AllianceResourceType type) const
{
    if (!AllianceResourceIcons)
        return std::nullopt;
    const auto* path = Find(*AllianceResourceIcons, type);
    return path ? std::optional<std::string>(*path) : std::nullopt;
}

std::string ClientSettings::GetTroopSetIconPath(int32_t iconId) const
{
    const auto* path = Find(TroopSetIconPaths, iconId);
    return path ? *path : std::string();
}

// Draws on two parts of the data: "clientSettings" for nearly everything, and "initCities" for the
// base capacities.
ClientSettings::Serializer::Value ClientSettings::Serializer::Deserialize(
    const JsonRead::Node& data, Serialization::ISerializationContext* context, bool&) const
{
    const auto s = JsonRead::Member(data, "clientSettings");
    JsonRead::Node c;
    if (const auto cities = JsonRead::Member(data, "initCities");
        JsonRead::IsPresent(cities) && cities->IsArray())
    {
        // Only the first city counts. If the list is missing, empty or not an array, c stays an
        // empty node.
        const auto& items = static_cast<const SimpleJson::JSONArray&>(*cities).Items();
        if (!items.empty())
            c = items.front();
    }

    auto settings = std::make_shared<ClientSettings>();

    // Base, penalty and stronghold.
    settings->MaxResourceLocationLevel =
        TextOr(JsonRead::Member(s, "OutdoorConst"), "MaxResourceLocationLevel", "");
    settings->PromoAwardIllustration = TextOr(JsonRead::Member(s, "PromoCode"), "Illustration1", "");
    if (const auto icon = JsonRead::Member(JsonRead::Member(s, "ClanCompetition"), "Icon");
        JsonRead::IsPresent(icon))
        settings->AllianceBattleIconPath = JsonRead::Text(icon);
    // Penalty and Stronghold are created before they are read, so neither pointer is null in
    // settings that come from a reader.
    settings->Penalty = std::make_shared<PenaltyClientSettings>();
    settings->Penalty->Deserialize(JsonRead::Member(s, "Penalty"), context);
    settings->Stronghold = std::make_shared<StrongholdClientSettings>();
    settings->Stronghold->Deserialize(JsonRead::Member(s, "Stronghold"), context);

    // Quest rewards.
    const auto q = JsonRead::Member(s, "QuestReward");
    settings->VipPointsIconPath = TextOr(q, "VipPoint", "");
    settings->MoneyIconPath = TextOr(q, "Money", "");
    settings->XpIconPath = TextOr(q, "Xp", "");
    // This is the one quest reward icon with a real default; its neighbours fall back to an empty
    // text.
    settings->CounselorXpIconPath = TextOr(q, "CounselorXp", DefaultCounselorXpIconPath());
    settings->PowerIconPath = TextOr(q, "Power", "");
    settings->CatacombXpIconPath = TextOr(q, "CatacombXp", "");
    settings->BattlePassIconPath = TextOr(q, "BPass", "");
    settings->_resourceIconPaths.clear();
    // Each of the five resources gets an entry even when its member is absent, so
    // GetResourceIconPath returns an empty path for them, not "no value".
    for (const auto& [type, name] : QuestRewardResources)
        settings->_resourceIconPaths.insert_or_assign(type, TextOr(q, name, ""));

    // Alliance positions: "Icon1" to "Icon<n>" for the n members the node has.
    if (const auto p = JsonRead::Member(s, "AlianceIcons"); JsonRead::IsPresent(p))
    {
        const int32_t count = p->Count();
        Map<int32_t, std::optional<std::string>> positions;
        positions.reserve(static_cast<size_t>(count));
        // Positions count from 1. The count covers all members of the node, whatever their names:
        // with "Icon1", "Icon2" and one other member, the loop also asks for "Icon3" and stores
        // what Conversion makes of the missing member.
        for (int32_t k = 1; k <= count; ++k)
            positions.insert_or_assign(k,
                                       JsonRead::Conversion(JsonRead::Member(p, "Icon" + std::to_string(k))));
        settings->AlliancePositionIcons = std::move(positions);
    }

    // Alliance city.
    if (const auto map = JsonRead::Member(s, "ClanMap"); JsonRead::IsPresent(map))
    {
        // The JSON names count from 1 but the keys from 0, so "Part 3" is stored under 2. A
        // missing part leaves no entry.
        for (int32_t k = 0; k < 4; ++k)
        {
            const auto part = JsonRead::Member(map, "Part " + std::to_string(k + 1));
            if (JsonRead::IsPresent(part))
                settings->_allianceCityMapParts.insert_or_assign(k, JsonRead::Text(part));
        }
    }
    settings->ClanCityIconPath = TextOr(JsonRead::Member(s, "ClanHeader"), "Icon", "");

    // Keyed icon tables.
    if (JsonRead::IsPresent(JsonRead::Member(s, "AllianceResourceIcons")))
        settings->AllianceResourceIcons =
            ReadKeyedTexts<Api::AllianceResourceType>(s, "AllianceResourceIcons");
    // Unlike the alliance resource icons above, these three tables cannot be unset, so a missing
    // member simply leaves them empty.
    settings->TroopSetIconPaths = ReadKeyedTexts<int32_t>(s, "troopSetIcons");
    settings->AllianceMenuIcons = ReadKeyedTexts<AllianceMenuList>(s, "AllianceMenuIcons");
    settings->EffectIcons = ReadKeyedTexts<int32_t>(s, "EffectIcons");

    // Base capacities of the first initial city.
    if (const auto resources = JsonRead::Member(c, "resources"); JsonRead::IsPresent(resources))
    {
        for (const auto& element : *JsonRead::Array(resources, "resources"))
        {
            // The type is stored as a number under "r". If a type appears twice, the later
            // capacity replaces the earlier one.
            const auto type = static_cast<Api::ResourceType>(JsonRead::Int(JsonRead::Member(element, "r")));
            settings->_resourceBaseCapacities.insert_or_assign(
                type, JsonRead::Double(JsonRead::Member(element, "baseCapacity")));
        }
    }
    return settings;
}

// Reads the fields in exactly the order Serialize writes them, which differs from the order of the
// JSON reader. The texts carry no names, so two swapped reads would put paths into the wrong
// fields without raising an error.
ClientSettings::Serializer::Value ClientSettings::Serializer::Deserialize(
    BinaryReader& reader, Serialization::ISerializationContext* context, bool&) const
{
    auto settings = std::make_shared<ClientSettings>();
    settings->PromoAwardIllustration = reader.ReadString();
    settings->MaxResourceLocationLevel = reader.ReadString();
    settings->AllianceBattleIconPath = reader.ReadString();
    settings->Penalty = std::make_shared<PenaltyClientSettings>();
    settings->Penalty->Deserialize(reader, context);
    settings->Stronghold = std::make_shared<StrongholdClientSettings>();
    settings->Stronghold->Deserialize(reader, context);
    ReadByteKeyedTexts(reader, settings->_resourceIconPaths);
    settings->MoneyIconPath = reader.ReadString();
    settings->VipPointsIconPath = reader.ReadString();
    settings->XpIconPath = reader.ReadString();
    settings->CounselorXpIconPath = reader.ReadString();
    settings->CatacombXpIconPath = reader.ReadString();
    settings->PowerIconPath = reader.ReadString();
    settings->BattlePassIconPath = reader.ReadString();
    {
        // Same layout as the other byte-keyed tables, but read by hand because ReadByteKeyedTexts
        // fills maps of plain strings and these values are optional.
        const int32_t count = reader.ReadByte();
        reader.CheckCount(count, 2);
        Map<int32_t, std::optional<std::string>> positions;
        positions.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            const int32_t key = reader.ReadByte();
            positions.insert_or_assign(key, reader.ReadString());
        }
        settings->AlliancePositionIcons = std::move(positions);
    }
    ReadByteKeyedTexts(reader, settings->_allianceCityMapParts);
    settings->ClanCityIconPath = reader.ReadString();
    // The table is set before it is filled, so after a binary read it is never unset. A table that
    // was unset when written comes back as an empty one.
    settings->AllianceResourceIcons.emplace();
    ReadByteKeyedTexts(reader, *settings->AllianceResourceIcons);
    ReadByteKeyedTexts(reader, settings->TroopSetIconPaths);
    ReadByteKeyedTexts(reader, settings->AllianceMenuIcons);
    {
        const int32_t count = reader.ReadInt32();
        // This count is a signed 32-bit number. The check has to come before the cast to size_t,
        // which would turn a negative count into a huge one.
        reader.CheckCount(count, 5);
        settings->EffectIcons.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            const int32_t key = reader.ReadInt32();
            settings->EffectIcons.insert_or_assign(key, reader.ReadString());
        }
    }
    {
        const int32_t count = reader.ReadByte();
        // The 9 matches the size of an entry: one byte for the resource type and eight for the
        // capacity.
        reader.CheckCount(count, 9);
        settings->_resourceBaseCapacities.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            const auto type = static_cast<Api::ResourceType>(reader.ReadByte());
            settings->_resourceBaseCapacities.insert_or_assign(type, reader.ReadDouble());
        }
    }
    return settings;
}

// Throws on a null value before anything is written. The order of the writes below is the binary
// layout, so a field added or moved here needs the same change in the binary Deserialize.
void ClientSettings::Serializer::Serialize(BinaryWriter& writer, const Value& value) const
{
    if (!value)
        throw std::invalid_argument("absent client settings cannot be written");
    const ClientSettings& settings = *value;
    writer.WriteString(settings.PromoAwardIllustration);
    writer.WriteString(settings.MaxResourceLocationLevel);
    // An unset path and an empty one are written alike, so the difference does not survive a
    // binary round trip.
    writer.WriteString(settings.AllianceBattleIconPath.value_or(std::string()));
    // Unset penalty and stronghold images are written as empty strings.
    const PenaltyClientSettings noPenalty;
    (settings.Penalty ? *settings.Penalty : noPenalty).Serialize(writer);
    const StrongholdClientSettings noStronghold;
    (settings.Stronghold ? *settings.Stronghold : noStronghold).Serialize(writer);
    WriteByteKeyedTexts(writer, settings._resourceIconPaths, "_resourceIconPaths");
    writer.WriteString(settings.MoneyIconPath);
    writer.WriteString(settings.VipPointsIconPath);
    writer.WriteString(settings.XpIconPath);
    writer.WriteString(settings.CounselorXpIconPath);
    writer.WriteString(settings.CatacombXpIconPath);
    writer.WriteString(settings.PowerIconPath);
    writer.WriteString(settings.BattlePassIconPath);
    // An unset table is written as a count of 0, an unset text as "".
    WriteByteKeyedTexts(writer,
                        settings.AlliancePositionIcons.value_or(Map<int32_t, std::optional<std::string>>()),
                        "AlliancePositionIcons");
    WriteByteKeyedTexts(writer, settings._allianceCityMapParts, "_allianceCityMapParts");
    writer.WriteString(settings.ClanCityIconPath);
    WriteByteKeyedTexts(
        writer, settings.AllianceResourceIcons.value_or(Map<Api::AllianceResourceType, std::string>()),
        "AllianceResourceIcons");
    WriteByteKeyedTexts(writer, settings.TroopSetIconPaths, "TroopSetIconPaths");
    WriteByteKeyedTexts(writer, settings.AllianceMenuIcons, "AllianceMenuIcons");
    // Count and keys take 32 bits here, so neither the ids nor the number of effects are held to
    // the one-byte range of the other tables.
    writer.Write<int32_t>(static_cast<int64_t>(settings.EffectIcons.size()),
                          "ClientSettings.EffectIcons.Count");
    // Entries go out in the map's own iteration order. The reader stores them by key and does not
    // depend on it.
    for (const auto& [key, path] : settings.EffectIcons)
    {
        writer.Write<int32_t>(key, "ClientSettings.EffectIcons.Key");
        writer.WriteString(path);
    }
    // With five capacities this last block takes 46 bytes: the count byte and five entries of nine
    // bytes.
    writer.Write<uint8_t>(static_cast<int64_t>(settings._resourceBaseCapacities.size()),
                          "ClientSettings._resourceBaseCapacities.Count");
    for (const auto& [type, capacity] : settings._resourceBaseCapacities)
    {
        writer.Write<uint8_t>(type, "ClientSettings._resourceBaseCapacities.Key");
        writer.WriteDouble(capacity);
    }
}
}  // namespace DictionaryInfo

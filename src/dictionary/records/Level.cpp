/*
 * Moves a level's images between the Fractions map and its JSON and binary forms. Both readers add
 * to the map without clearing it first, and the binary reader and writer must keep the same field
 * order.
 */
#include "dictionary/records/Level.h"

#include "dictionary/core/Dictionary.h"
#include "net/JSONArray.h"

namespace DictionaryInfo
{
namespace JsonRead = Serialization::Json::JsonRead;

void Level::ParseImages(const JsonRead::Node& node)
{
    const auto skins = JsonRead::Array(JsonRead::Member(node, "levelSkins"), "levelSkins");
    for (const auto& element : *skins)
    {
        Fraction fraction;
        fraction.Icon = JsonRead::Text(JsonRead::Member(element, "icon"));
        fraction.Skin = JsonRead::Text(JsonRead::Member(element, "skin"));
        fraction.PreviewIcon = JsonRead::Text(JsonRead::Member(element, "previewIcon"));
        Fractions.insert_or_assign(Dictionary::GetFraction(element), std::move(fraction));
    }
}

void Level::ParseImages(Serialization::Binary::BinaryReader& reader)
{
    // One byte limits the count to 255; with 3 fractions the check below asks for at least 12
    // bytes.
    const int32_t count = reader.ReadByte();
    // A fraction takes at least its id and three length prefixes.
    reader.CheckCount(count, 4);
    Fractions.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t key = reader.ReadByte();
        Fraction fraction;
        fraction.Icon = reader.ReadString();
        fraction.Skin = reader.ReadString();
        fraction.PreviewIcon = reader.ReadString();
        // A repeated id replaces the earlier entry, so the map can end up smaller than the count
        // read.
        Fractions.insert_or_assign(key, std::move(fraction));
    }
}

void Level::WriteImages(Serialization::Binary::BinaryWriter& writer) const
{
    writer.Write<uint8_t>(static_cast<int64_t>(Fractions.size()), "Level.Fractions.Count");
    for (const auto& [key, fraction] : Fractions)
    {
        writer.Write<uint8_t>(key, "Level.Fractions.Key");
        // The icon goes before the skin, unlike the order in the struct, because the binary reader
        // takes the strings in this order.
        writer.WriteString(fraction.Icon);
        writer.WriteString(fraction.Skin);
        writer.WriteString(fraction.PreviewIcon);
    }
}
}  // namespace DictionaryInfo

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/core/Dictionary.h"

namespace
{
using DictionaryInfo::Dictionary;
using DictionaryInfo::IDictionaryEntry;

TEST(CatalogueTest, EntriesInListOrder)
{
    Dictionary root;
    const auto entries = root.GetEntries();
    ASSERT_EQ(entries.size(), 110u);
    EXPECT_EQ(entries.front()->Key(), "clientSettings");
    EXPECT_EQ(entries[1]->Key(), "buildings");
    EXPECT_EQ(entries.back()->Key(), "faireTasks");
    std::set<std::string> names;
    for (const auto* entry : entries)
        names.insert(entry->Key());
    EXPECT_EQ(names.size(), 110u);
    // Nothing is loaded before a parse.
    for (const auto* entry : entries)
        EXPECT_FALSE(entry->IsLoaded()) << entry->Key();
}

TEST(CatalogueTest, NamesDifferFromProperties)
{
    EXPECT_EQ(Dictionary::EFFECTS, "ef");
    EXPECT_EQ(Dictionary::ALLIANCE_BUILDINGS, "alliance buildings");
    EXPECT_EQ(Dictionary::ALLIANCE_BUILDINGS.size(), 18u);
    EXPECT_EQ(Dictionary::WONDERS, "wonderType");
    Dictionary root;
    const auto key = [](const auto& table)
    {
        return dynamic_cast<const IDictionaryEntry&>(table).Key();
    };
    EXPECT_EQ(key(root.Effects()), "ef");
    EXPECT_EQ(key(root.Wonders()), "wonderType");
    EXPECT_EQ(key(root.Architects()), "awardProcesses");
    EXPECT_EQ(key(root.MeadMaps()), "honeyMaps");
    EXPECT_EQ(key(root.FairChests()), "faireChests");
    EXPECT_EQ(key(root.Kingdoms()), "kingdomsList");
    EXPECT_EQ(key(root.AllianceCityBuildings()), "alliance buildings");
}

TEST(CatalogueTest, TextForms)
{
    Dictionary root;
    const auto entries = root.GetEntries();
    EXPECT_EQ(entries[1]->ToString(), "CollectionEntry<Int32, CityBuilding>(buildings)");
    EXPECT_EQ(entries[0]->ToString(), "SpecialObjectContainer(clientSettings)");
    for (const auto* entry : entries)
    {
        if (entry->Key() == "platformPuzzle")
        {
            EXPECT_EQ(entry->ToString(), "SpecialObjectContainer(platformPuzzle)");
        }
        if (entry->Key() == "locations")
        {
            EXPECT_EQ(entry->ToString(), "CollectionEntry<LocationType, Location>(locations)");
        }
    }
}

TEST(CatalogueTest, ATableReadBeforeAnyParseFails)
{
    Dictionary root;
    EXPECT_THROW(root.Buildings().Count(), std::logic_error);
    EXPECT_THROW(root.ClientSettings(), std::exception);
}
}  // namespace

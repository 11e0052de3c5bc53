#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordHelpers.h"
#include "dictionary/records/ClientSettings.h"
#include "dictionary/records/FileDefinition.h"
#include "dictionary/serialization/BinarySerializableExtension.h"

namespace
{
using namespace DictionaryInfo;
using namespace RecordHelpers;
using Serialization::BinarySerializingContext;
using TestBytes::Hex;
using TestBytes::ToHex;

std::shared_ptr<ClientSettings> Settings(const std::string& document)
{
    bool success = false;
    auto settings = ValueFromJson<ClientSettings::Serializer>(document, success);
    EXPECT_TRUE(success);
    return settings;
}

constexpr const char* Full = R"({
  "clientSettings": {
    "OutdoorConst": {"MaxResourceLocationLevel": "12"},
    "PromoCode": {"Illustration1": "promo"},
    "ClanCompetition": {"Icon": "battle"},
    "Penalty": {"MapCompetitionIcon": "m", "AttackImage": "a", "DefenseImage": "d", "LoseImage": "l",
                "ReportWinnerImage": "r"},
    "Stronghold": {"DazivuIcon": "dz"},
    "QuestReward": {"VipPoint": "vip", "Money": "money", "Xp": "xp", "CounselorXp": "cxp", "Power": "pw",
                    "CatacombXp": "kxp", "BPass": "bp", "Wood": "wood", "Silver": "silver"},
    "AlianceIcons": {"Icon1": "rank1", "Icon3": "rank3"},
    "ClanMap": {"Part 2": "map2"},
    "ClanHeader": {"Icon": "header"},
    "AllianceResourceIcons": {"1": "woodExt", "5": "silverExt"},
    "troopSetIcons": {"7": "set7"},
    "AllianceMenuIcons": {"29": "help", "0": "rules"},
    "EffectIcons": {"1000": "effect"}
  },
  "initCities": [{"resources": [{"r": 1, "baseCapacity": 500}, {"r": 2, "baseCapacity": 1}, {"r": 1, "baseCapacity": 700}]},
                 {"resources": [{"r": 3, "baseCapacity": 9}]}]
})";

TEST(ClientSettingsTest, ReadsEveryPart)
{
    const auto s = Settings(Full);
    EXPECT_EQ(s->MaxResourceLocationLevel, "12");
    EXPECT_EQ(s->PromoAwardIllustration, "promo");
    EXPECT_EQ(s->AllianceBattleIconPath, "battle");
    EXPECT_EQ(s->Penalty->MapCompetitionIcon, "m");
    // "WinImage" is missing from a node that is there.
    EXPECT_EQ(s->Penalty->WinnerImage, "");
    EXPECT_EQ(s->Stronghold->DazivuIcon, "dz");
    EXPECT_EQ(s->CounselorXpIconPath, "cxp");
    EXPECT_EQ(s->GetResourceIconPath(Api::ResourceType::Wood), "wood");
    EXPECT_EQ(s->GetResourceIconPath(Api::ResourceType::Stone), "");
    EXPECT_EQ(s->GetResourceIconPath(static_cast<Api::ResourceType>(6)), std::nullopt);
    // Two members: ranks 1 and 2, the second without text; "Icon3" is never read.
    ASSERT_TRUE(s->AlliancePositionIcons.has_value());
    ASSERT_EQ(s->AlliancePositionIcons->size(), 2u);
    EXPECT_EQ(s->AlliancePositionIcons->at(1), "rank1");
    EXPECT_EQ(s->AlliancePositionIcons->at(2), std::nullopt);
    ASSERT_EQ(s->AllianceCityMapParts().size(), 1u);
    EXPECT_EQ(s->AllianceCityMapParts().at(1), "map2");
    EXPECT_EQ(s->ClanCityIconPath, "header");
    EXPECT_EQ(s->GetAllianceResourceIconPath(Api::AllianceResourceType::SilverExt), "silverExt");
    EXPECT_EQ(s->GetAllianceResourceIconPath(Api::AllianceResourceType::StoneExt), std::nullopt);
    EXPECT_EQ(s->GetTroopSetIconPath(7), "set7");
    EXPECT_EQ(s->GetTroopSetIconPath(8), "");
    EXPECT_EQ(s->GetAllianceMenuIconPath(AllianceMenuList::ClanHelp_SelectAllianceDialog), "help");
    EXPECT_EQ(s->GetAllianceMenuIconPath(AllianceMenuList::ClanWars), "");
    EXPECT_EQ(s->GetEffectIconPath(1000), "effect");
    EXPECT_EQ(s->GetEffectIconPath(1), "");
    // Only the first initial city counts; a later element of a resource replaces the earlier.
    EXPECT_EQ(s->GetResourceBaseCapacity(Api::ResourceType::Wood), 700);
    EXPECT_EQ(s->GetResourceBaseCapacity(Api::ResourceType::Metal), 0);
}

TEST(ClientSettingsTest, AnAlmostEmptyDocument)
{
    const auto s = Settings(R"({"clientSettings": {}, "initCities": [{}]})");
    EXPECT_EQ(s->CounselorXpIconPath, ClientSettings::DefaultCounselorXpIconPath());
    EXPECT_THAT(s->CounselorXpIconPath, testing::StartsWith("resources/quest_reward/10."));
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(s->GetResourceIconPath(static_cast<Api::ResourceType>(r)), "") << r;
    EXPECT_EQ(s->GetResourceBaseCapacity(Api::ResourceType::Food), 0);
    EXPECT_FALSE(s->AllianceBattleIconPath.has_value());
    EXPECT_FALSE(s->AlliancePositionIcons.has_value());
    EXPECT_FALSE(s->AllianceResourceIcons.has_value());
    EXPECT_EQ(s->GetAllianceResourceIconPath(Api::AllianceResourceType::WoodExt), std::nullopt);
    EXPECT_FALSE(s->Penalty->WinnerImage.has_value());
    EXPECT_FALSE(s->Stronghold->DazivuIcon.has_value());
    EXPECT_TRUE(s->EffectIcons.empty());
}

TEST(ClientSettingsTest, AKeyThatIsNoNumberFailsTheRead)
{
    EXPECT_THAT(ErrorOf([] { Settings(R"({"clientSettings": {"EffectIcons": {"x1": "a"}}})"); }),
                testing::HasSubstr("\"x1\" of \"EffectIcons\" is not a decimal integer"));
    EXPECT_THROW(Settings(R"({"clientSettings": {"troopSetIcons": {"99999999999": "a"}}})"), std::exception);
    EXPECT_EQ(Settings(R"({"clientSettings": {"troopSetIcons": {" -3 ": "a"}}})")->GetTroopSetIconPath(-3),
              "a");
}

TEST(ClientSettingsTest, WritesAndReadsBack)
{
    const auto s = Settings(Full);
    BinarySerializingContext context;
    const auto bytes = ValueBytes<ClientSettings::Serializer>(s, &context);
    for (const char* name :
         {"ClientSettings._resourceIconPaths.Count", "ClientSettings.AlliancePositionIcons.Key",
          "ClientSettings.EffectIcons.Count", "ClientSettings._resourceBaseCapacities.Key"})
        EXPECT_TRUE(context.Properties.contains(name)) << name;
    EXPECT_EQ(context.Properties.at("ClientSettings.EffectIcons.Key").Type, Serialization::IntWidth::Int);
    size_t left = 1;
    const auto again = ValueFromBytes<ClientSettings::Serializer>(bytes, &left);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(again->GetEffectIconPath(1000), "effect");
    EXPECT_EQ(again->GetResourceBaseCapacity(Api::ResourceType::Wood), 700);
    // A rank without text comes back as the empty text.
    EXPECT_EQ(again->AlliancePositionIcons->at(2), "");
    EXPECT_EQ(ToHex(ValueBytes<ClientSettings::Serializer>(again)), ToHex(bytes));
}

TEST(ClientSettingsTest, UnsetPartsAreWrittenEmpty)
{
    const auto s = Settings(R"({})");
    const auto again = ValueFromBytes<ClientSettings::Serializer>(ValueBytes<ClientSettings::Serializer>(s));
    EXPECT_EQ(again->Penalty->WinnerImage, "");
    EXPECT_EQ(again->AllianceBattleIconPath, "");
    // The binary reader creates every table.
    ASSERT_TRUE(again->AllianceResourceIcons.has_value());
    EXPECT_TRUE(again->AllianceResourceIcons->empty());
    EXPECT_TRUE(again->AlliancePositionIcons.has_value());
}

TEST(FileDefinitionTest, Form)
{
    FileDefinition definition;
    definition.File = "a";
    definition.Url = "b";
    definition.Size = 1048576;
    definition.Required = false;
    BinarySerializingContext context;
    EXPECT_EQ(ToHex(Bytes(definition, &context)), "01 61 01 62 00 00 10 00 00");
    EXPECT_TRUE(context.Properties.contains("Size"));
}

TEST(FileDefinitionTest, ALaterEntryOfAFileReplacesTheEarlier)
{
    const auto bytes =
        Hex("03 00  01 61 01 78 01 00 00 00 01  01 62 00 02 00 00 00 00  01 61 01 79 03 00 00 00 00");
    Serialization::Binary::BinaryReader reader(bytes);
    const auto list =
        Serialization::Binary::BinarySerializableExtension::ReadEntityDic<std::string, FileDefinition>(
            reader, reader.ReadCount<uint16_t>(), nullptr);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.begin()->first, "a");
    EXPECT_EQ(list.at("a")->Url, "y");
    EXPECT_EQ(list.at("a")->Size, 3);
    EXPECT_FALSE(list.at("a")->Required);
    EXPECT_TRUE(list.at("a") != nullptr && list.at("b")->Url.empty());
}
}  // namespace

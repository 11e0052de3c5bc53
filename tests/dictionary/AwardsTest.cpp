#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordHelpers.h"
#include "dictionary/records/ArmorAward.h"
#include "dictionary/records/AwardsSerializer.h"
#include "dictionary/records/CitySkinAward.h"
#include "dictionary/records/HeroSkinAward.h"
#include "dictionary/records/MarchSkinAward.h"
#include "dictionary/records/MaterialAward.h"
#include "dictionary/records/PowerAward.h"
#include "dictionary/records/ResourceAward.h"
#include "dictionary/records/XpAward.h"
#include "dictionary/serialization/BinarySerializerExtension.h"
#include "dictionary/serialization/JsonSerializerExtension.h"

namespace
{
using namespace DictionaryInfo;
using namespace RecordHelpers;
using Serialization::BinarySerializingContext;
using TestBytes::Concat;
using TestBytes::Hex;
using TestBytes::ToHex;

std::shared_ptr<AwardBase> Award(const std::string& json)
{
    bool success = false;
    auto award = ValueFromJson<AwardBase::Serializer>(json, success);
    return success ? award : nullptr;
}

TEST(AwardTest, AResourceAwardKeepsItsDoubleAndCutsItsInteger)
{
    const auto award = Award(R"({"p": 4, "v": 2.5, "r": 1})");
    ASSERT_NE(dynamic_cast<ResourceAward*>(award.get()), nullptr);
    EXPECT_EQ(award->ValueAsDouble(), 2.5);
    EXPECT_EQ(award->Value(), 2);
    EXPECT_EQ(award->Resource(), Api::ResourceType::Wood);
    EXPECT_EQ(ToHex(ValueBytes<AwardBase::Serializer>(award)),
              ToHex(Concat(Concat(Hex("04"), LE(2.5)), Hex("01"))));
}

TEST(AwardTest, TheCodeIsPAndTWhenThereIsNoP)
{
    const auto byT = Award(R"({"t": 3, "count": 7, "i": 120})");
    ASSERT_NE(byT, nullptr);
    EXPECT_EQ(byT->Type(), Api::PresentType::Item);
    EXPECT_EQ(byT->ItemId(), 120);
    EXPECT_EQ(byT->Value(), 7);
    const auto byP = Award(R"({"p": 3, "t": 4, "count": 1, "i": 5})");
    ASSERT_NE(byP, nullptr);
    EXPECT_EQ(byP->Type(), Api::PresentType::Item);
}

TEST(AwardTest, AmountsOfTheDoubleKindsCutTowardZeroAndSaturate)
{
    const auto max = std::numeric_limits<int64_t>::max();
    const auto min = std::numeric_limits<int64_t>::min();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(IPresent::SetAndValidateValues(Api::PresentType::Money, 0, -2.9).first, -2);
    EXPECT_EQ(IPresent::SetAndValidateValues(Api::PresentType::Money, 0, 1e300).first, max);
    EXPECT_EQ(IPresent::SetAndValidateValues(Api::PresentType::Money, 0, -1e300).first, min);
    EXPECT_EQ(IPresent::SetAndValidateValues(Api::PresentType::Money, 0, inf).first, min);
    EXPECT_EQ(IPresent::SetAndValidateValues(Api::PresentType::Money, 0, std::nan("")).first, 0);
    // Every other kind keeps its integer.
    EXPECT_EQ(IPresent::SetAndValidateValues(Api::PresentType::Item, 7, 99.0),
              std::make_pair(int64_t{7}, 7.0));
    EXPECT_TRUE(IPresent::IsDoubleValue(Api::PresentType::AllianceResource));
    EXPECT_FALSE(IPresent::IsDoubleValue(Api::PresentType::Xp));
    EXPECT_FALSE(IPresent::IsDoubleValue(static_cast<const IPresent*>(nullptr)));
}

// Every accepted kind writes back what it read, through its own field list.
struct KindCase
{
    const char* json;
    Api::PresentType type;
    const char* statName;  // one of the names it writes
};

class AwardKindTest : public testing::TestWithParam<KindCase>
{
};

TEST_P(AwardKindTest, ReadsWritesAndReadsBack)
{
    const auto& c = GetParam();
    const auto award = Award(c.json);
    ASSERT_NE(award, nullptr) << c.json;
    EXPECT_EQ(award->Type(), c.type);
    BinarySerializingContext context;
    const auto bytes = ValueBytes<AwardBase::Serializer>(award, &context);
    EXPECT_EQ(bytes[0], static_cast<uint8_t>(c.type));
    EXPECT_TRUE(context.Properties.contains(c.statName)) << c.statName;
    EXPECT_TRUE(context.Properties.contains("AwardBase.Type"));
    size_t left = 99;
    const auto again = ValueFromBytes<AwardBase::Serializer>(bytes, &left);
    EXPECT_EQ(left, 0u);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ToHex(ValueBytes<AwardBase::Serializer>(again)), ToHex(bytes));
    EXPECT_EQ(again->Value(), award->Value());
    EXPECT_EQ(again->ValueAsDouble(), award->ValueAsDouble());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AwardKindTest,
    testing::Values(
        KindCase{R"({"p": 1, "xp": 5})", Api::PresentType::Xp, "AwardBase.Value"},
        KindCase{R"({"p": 2, "money": 1.5})", Api::PresentType::Money, "AwardBase.Type"},
        KindCase{R"({"p": 3, "count": 2, "i": -7})", Api::PresentType::Item, "ItemAward.ItemId"},
        KindCase{R"({"p": 5, "count": 9, "unitId": 4})", Api::PresentType::Unit, "UnitAward.UnitId"},
        KindCase{R"({"p": 6, "count": 1, "m": 70000, "c": 3})", Api::PresentType::Material,
                 "MaterialAward.MaterialClassType"},
        KindCase{R"({"p": 7, "vipPoints": 100})", Api::PresentType::VipPoints, "AwardBase.Value"},
        KindCase{R"({"p": 8, "loyaltyPoints": 0.25})", Api::PresentType::LoyaltyPoints, "AwardBase.Type"},
        KindCase{R"({"p": 9, "valorPoints": 3})", Api::PresentType::ValorPoints, "AwardBase.Type"},
        KindCase{R"({"p": 10, "count": 1, "j": 2, "c": 4})", Api::PresentType::Jewelry,
                 "JewelryAward.JewelryType"},
        KindCase{R"({"p": 13, "v": 12.5, "r": 2})", Api::PresentType::AllianceResource,
                 "AllianceResourceAward.AllianceResource"},
        KindCase{R"({"p": 14, "count": 1, "r": 3, "c": 5})", Api::PresentType::Rune, "RuneAward.RuneType"},
        KindCase{R"({"p": 15, "count": 4, "f": 6})", Api::PresentType::RuneFragment,
                 "RuneFragmentAward.RuneFragmentType"},
        KindCase{R"({"p": 16, "count": 1, "armorId": 900, "c": 6, "enchantLevel": 3})",
                 Api::PresentType::Armor, "ArmorAward.ArmorEnchantLevel"},
        KindCase{R"({"p": 17, "duration": 86400, "pi": 2})", Api::PresentType::Pass, "PassAward.PassId"},
        KindCase{R"({"p": 18, "count": 1, "armorId": 200})", Api::PresentType::CatacombArmor,
                 "Rorerod.CatacombArmorAward.ArmorId"},
        KindCase{R"({"p": 19, "count": 1, "materialId": 20})", Api::PresentType::CatacombMaterial,
                 "Rorerod.CatacombMaterialAward.MaterialId"},
        KindCase{R"({"p": 20, "xp": 30})", Api::PresentType::CatacombXp, "AwardBase.Value"},
        KindCase{R"({"p": 21, "level": 2, "skinId": 31})", Api::PresentType::HeroSkin,
                 "HeroSkinAward.SkinId"},
        KindCase{R"({"p": 22, "l": 3, "skinId": 32})", Api::PresentType::CitySkin, "CitySkinAward.SkinId"},
        KindCase{R"({"p": 25, "count": 1, "presetId": 8})", Api::PresentType::MegaRunePreset,
                 "MegaRunePresetAward.MegaRunePresetId"},
        KindCase{R"({"p": 26, "l": 4, "skinId": 33})", Api::PresentType::MarchSkin, "MarchSkinAward.Level"},
        KindCase{R"({"p": 29, "v": 1, "skinId": 34})", Api::PresentType::GameAchievement,
                 "UserAchievementAward.AchievementId"}));

TEST(AwardTest, CodesWithoutAKindDropTheElementInJsonAndFailTheBinaryRead)
{
    for (int code : {0, 11, 12, 23, 24, 27, 28, 30, 255})
    {
        const std::string json = R"({"p": )" + std::to_string(code) + R"(, "count": 1})";
        EXPECT_EQ(Award(json), nullptr) << code;
        EXPECT_THAT(ErrorOf(
                        [&] {
                            ValueFromBytes<AwardBase::Serializer>({static_cast<uint8_t>(code), 0, 0});
                        }),
                    testing::HasSubstr("unknown award code " + std::to_string(code)));
    }
}

TEST(AwardTest, KindsThatDeriveTheirFields)
{
    EXPECT_EQ(Award(R"({"p": 21, "level": 5, "skinId": 1})")->Level(), 0);
    EXPECT_EQ(Award(R"({"p": 22, "l": 5, "skinId": 1})")->Level(), 5);
    const auto march = Award(R"({"p": 26, "l": 7, "skinId": 2})");
    EXPECT_EQ(march->Level(), 7);
    EXPECT_EQ(march->Value(), 7);
    EXPECT_EQ(Award(R"({"p": 25, "count": 1, "presetId": 8})")->MaterialClassType(),
              Api::MaterialClassType::Legendary);
    const auto xp = Award(R"({"p": 1, "xp": 5})");
    EXPECT_EQ(std::static_pointer_cast<XpAward>(xp)->HeroType, Api::HeroType::Hero);
    EXPECT_FALSE(xp->IsCounselor());
    EXPECT_TRUE(XpAward(*xp, Api::HeroType::Counselor).IsCounselor());
}

TEST(AwardTest, ToStringNamesTheTypeAndTheIntegerAmount)
{
    EXPECT_EQ(Award(R"({"p": 2, "money": 10.9})")->ToString(), "Present Money, value 10");
}

TEST(AwardTest, AwardsAreNeverSummedOrCopied)
{
    const auto money = Award(R"({"p": 2, "money": 1})");
    EXPECT_THROW(money->Aggregate(*money), std::logic_error);
    EXPECT_THROW(money->Clone(), std::logic_error);
}

TEST(AwardTest, AggregationTest)
{
    const auto m1 = Award(R"({"p": 6, "count": 1, "m": 4, "c": 2})");
    const auto m2 = Award(R"({"p": 6, "count": 1, "m": 4, "c": 3})");
    const auto m3 = Award(R"({"p": 6, "count": 5, "m": 4, "c": 2})");
    EXPECT_FALSE(IPresent::IsPresentsAggregatable(*m1, *m2));
    EXPECT_TRUE(IPresent::IsPresentsAggregatable(*m1, *m3));
    EXPECT_TRUE(IPresent::IsPresentsAggregatable(*Award(R"({"p": 2, "money": 1})"),
                                                 *Award(R"({"p": 2, "money": 3})")));
    EXPECT_FALSE(IPresent::IsPresentsAggregatable(*Award(R"({"p": 2, "money": 1})"),
                                                  *Award(R"({"p": 7, "vipPoints": 3})")));
    const auto hero = Award(R"({"p": 1, "xp": 5})");
    EXPECT_FALSE(IPresent::IsPresentsAggregatable(*hero, XpAward(*hero, Api::HeroType::Counselor)));
    const auto armor = Award(R"({"p": 16, "count": 1, "armorId": 9, "c": 1, "enchantLevel": 0})");
    EXPECT_FALSE(IPresent::IsPresentsAggregatable(*armor, *armor));
}

// ---- Award lists ----------------------------------------------------------------------------------

TEST(AwardListTest, AnXpAwardReadsAsTheHerosAndTheCounselorsAndWritesOnce)
{
    const auto bytes = Concat(Hex("01 01"), LE<int64_t>(500));
    const auto list = FromBytes<AwardsSerializer>(bytes);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Awards.size(), 2u);
    EXPECT_FALSE(list->Awards[0]->IsCounselor());
    EXPECT_TRUE(list->Awards[1]->IsCounselor());
    EXPECT_EQ(list->Awards[1]->Value(), 500);
    BinarySerializingContext context;
    EXPECT_EQ(ToHex(Bytes(*list, &context)), ToHex(bytes));
    EXPECT_TRUE(context.Properties.contains("NewbieQuestTask.Awards.Count"));
}

TEST(AwardListTest, PowerAwardsAreNotWritten)
{
    AwardsSerializer list;
    list.Awards.push_back(std::make_shared<PowerAward>(40));
    list.Awards.push_back(Award(R"({"p": 2, "money": 10})"));
    EXPECT_EQ(list.Awards[0]->ValueAsDouble(), 40.0);
    EXPECT_EQ(ToHex(Bytes(list)), ToHex(Concat(Hex("01 02"), LE(10.0))));
}

TEST(AwardListTest, JsonListsDropUnknownCodes)
{
    const auto list =
        FromJson<AwardsSerializer>(R"({"presentsContainer": {"pr": [{"p": 11}, {"p": 2, "money": 10}]}})");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Awards.size(), 1u);
    EXPECT_EQ(list->Awards[0]->Type(), Api::PresentType::Money);
}

TEST(AwardListTest, ARecordWithoutItsContainerAsksToBeLeftOut)
{
    EXPECT_EQ(FromJson<AwardsSerializer>(R"({})"), nullptr);
    EXPECT_EQ(FromJson<AwardsSerializer>(R"({"presentsContainer": {}})"), nullptr);
    const auto notArray = FromJson<AwardsSerializer>(R"({"presentsContainer": {"pr": 5}})");
    ASSERT_NE(notArray, nullptr);
    EXPECT_TRUE(notArray->Awards.empty());
}

TEST(AwardListTest, ABinaryListWithAnUnknownCodeFailsInsteadOfMisreading)
{
    // Two awards: an unknown code 11, then money; nothing tells where the first one ends.
    const auto bytes = Concat(Concat(Hex("02 0B"), LE<int64_t>(1)), Concat(Hex("02"), LE(3.0)));
    EXPECT_THAT(ErrorOf([&] { FromBytes<AwardsSerializer>(bytes); }),
                testing::HasSubstr("unknown award code 11 at offset 1"));
}

TEST(AwardListTest, AnElementThatIsNoObjectFailsTheRecord)
{
    EXPECT_THROW(FromJson<AwardsSerializer>(R"({"presentsContainer": {"pr": [3]}})"), std::exception);
}
}  // namespace

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordHelpers.h"
#include "dictionary/core/Dictionary.h"
#include "dictionary/records/CommonConstantItem.h"
#include "dictionary/records/CommonPresent.h"
#include "dictionary/records/Level.h"
#include "dictionary/records/LevelWithEffects.h"
#include "dictionary/records/ObtainsHelper.h"
#include "dictionary/records/RatioGroup.h"

namespace
{
using namespace DictionaryInfo;
using namespace RecordHelpers;
using Serialization::BinarySerializingContext;
using TestBytes::Concat;
using TestBytes::Hex;
using TestBytes::ToHex;

constexpr const char* Conditions =
    R"([{"ot": 1, "t": 60, "p": [{"t": 3, "v": 100, "r": 1}], "r": [{"t": 11, "l": 5}]},
        {"ot": 2, "t": 0, "p": [{"t": 2, "v": 7}]}])";

std::shared_ptr<Obtains> ObtainsOf(const std::string& record, const std::string& key)
{
    return Obtains::Parse(Json(record), nullptr, key);
}

TEST(ObtainsTest, TheConditionsMayStandUnderTheKeyOrInItsObject)
{
    const auto flat = ObtainsOf(std::string(R"({"o": )") + Conditions + "}", "o");
    const auto nested = ObtainsOf(std::string(R"({"o": {"o": )") + Conditions + "}}", "o");
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(flat->ConditionsCount(), 2);
    EXPECT_EQ(nested->ConditionsCount(), 2);
    EXPECT_EQ(flat->Virtual()->Time, 60);
    EXPECT_EQ(nested->Real()->Prices.size(), 1u);
}

TEST(ObtainsTest, AKeyTheRecordLacksFallsBackToItsMainObtains)
{
    const auto obtains = ObtainsOf(std::string(R"({"o": )") + Conditions + "}", "lazaretCosts");
    ASSERT_NE(obtains, nullptr);
    EXPECT_EQ(obtains->ConditionsCount(), 2);
    // A node of its own wins.
    const auto own =
        ObtainsOf(std::string(R"({"o": )") + Conditions + R"(, "ao": {"o": [{"ot": 4, "t": 9}]}})", "ao");
    EXPECT_EQ(own->ConditionsCount(), 1);
    EXPECT_EQ(own->Special()->Time, 9);
}

TEST(ObtainsTest, NoArrayGivesNoObtains)
{
    EXPECT_EQ(ObtainsOf(R"({"o": 5})", "o"), nullptr);
    EXPECT_EQ(ObtainsOf(R"({})", "o"), nullptr);
    EXPECT_TRUE(ObtainsHelper::IsEmpty(nullptr));
    EXPECT_TRUE(ObtainsHelper::IsEmpty(ObtainsOf(R"({"o": []})", "o")));
    EXPECT_FALSE(ObtainsHelper::IsEmpty(ObtainsOf(std::string(R"({"o": )") + Conditions + "}", "o")));
}

TEST(ObtainsTest, BinaryPresenceFlag)
{
    const auto absentBytes = Hex("00 AA");
    Serialization::Binary::BinaryReader absent(absentBytes);
    EXPECT_EQ(Obtains::Parse(absent, nullptr), nullptr);
    EXPECT_EQ(absent.Position(), 1u);
    const auto emptyBytes = Hex("01 00");
    Serialization::Binary::BinaryReader empty(emptyBytes);
    const auto obtains = Obtains::Parse(empty, nullptr);
    ASSERT_NE(obtains, nullptr);
    EXPECT_EQ(obtains->ConditionsCount(), 0);

    BinarySerializingContext context;
    Serialization::Binary::BinaryWriter writer(&context);
    Obtains::Write(writer, nullptr);
    Obtains::Write(writer, obtains);
    EXPECT_EQ(ToHex(writer.GetAllBytes()), "00 01 00");
    EXPECT_TRUE(context.Properties.contains("Obtains._conditions.Count"));
}

TEST(ObtainsTest, ConditionsByObtainType)
{
    const auto moneyOnly = ObtainsOf(R"({"o": [{"ot": 2, "t": 0, "p": [{"t": 2, "v": 7}]}]})", "o");
    EXPECT_EQ(moneyOnly->Virtual(), nullptr);
    ASSERT_NE(moneyOnly->Real(), nullptr);
    EXPECT_EQ(moneyOnly->Get(Api::ObtainType::VipFreeCraft), nullptr);
    // A later condition of the same type replaces an earlier one.
    const auto twice = ObtainsOf(R"({"o": [{"ot": 1, "t": 5}, {"ot": 1, "t": 6}]})", "o");
    EXPECT_EQ(twice->ConditionsCount(), 1);
    EXPECT_EQ(twice->Virtual()->Time, 6);
    // "ot" before "obtainId".
    EXPECT_EQ(ObtainsOf(R"({"o": [{"ot": 1, "obtainId": 2, "t": 5}]})", "o")->Virtual()->Time, 5);
    EXPECT_EQ(ObtainsOf(R"({"o": [{"obtainId": 2, "t": 5}]})", "o")->Real()->Time, 5);
}

TEST(ObtainsTest, Text)
{
    EXPECT_EQ(Obtains().ToString(), "Obtains:\n    real='',\n    virtual=''");
    EXPECT_EQ(ObtainsOf(R"({"o": [{"ot": 1}]})", "o")->ToString(),
              "Obtains:\n    real='',\n    virtual='DictionaryInfo.Condition'");
}

TEST(ObtainsTest, PriceFinders)
{
    const auto obtains = ObtainsOf(std::string(R"({"o": )") + Conditions + "}", "o");
    EXPECT_EQ(Dictionary::FindResourcePrice(obtains->Virtual())->Value, 100);
    EXPECT_EQ(Dictionary::FindMoneyPrice(obtains->Virtual()), nullptr);
    EXPECT_EQ(Dictionary::FindMoneyPrice(obtains->Real())->Value, 7);
    EXPECT_EQ(Dictionary::FindResourcePrice(nullptr), nullptr);
    EXPECT_FALSE(Dictionary::MoneyPriceMatchPredicate(nullptr));
}

TEST(LevelTest, JsonForm)
{
    const auto level = FromJson<LevelWithEffects>(
        R"({"lid": 3, "i": 9, "xp": 5000000000, "pw": 12, "points": 4,
            "levelSkins": [{"fractionId": 1, "icon": "i1", "skin": "s1", "previewIcon": "p1"},
                           {"icon": "i0", "skin": "s0"}, {"fractionId": 1, "icon": "i2"}],
            "o": [{"ot": 1, "t": 30}], "ef": [{"ei": 4, "v": 0.5}]})");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Id, 3);
    EXPECT_EQ(level->Xp, 5000000000);
    EXPECT_EQ(level->Points, 4);
    ASSERT_EQ(level->Fractions.size(), 2u);
    EXPECT_EQ(level->Fractions.at(1).Icon, "i2");
    EXPECT_EQ(level->Fractions.at(1).Skin, "");
    EXPECT_EQ(level->Fractions.at(0).PreviewIcon, "");
    EXPECT_EQ(level->Obtains()->Virtual()->Time, 30);
    ASSERT_EQ(level->Effects.size(), 1u);
    EXPECT_EQ(level->Effects[0]->EffectId, 4);
    EXPECT_EQ(FromJson<Level>(R"({"i": 9})")->Id, 9);
}

TEST(LevelTest, WritesAndReadsBack)
{
    const auto level = FromJson<LevelWithEffects>(
        R"({"lid": 3, "xp": 1, "pw": 2, "points": 4, "levelSkins": [{"fractionId": 2, "icon": "a", "skin": "b",
            "previewIcon": "c"}], "o": [{"ot": 1, "t": 30, "p": [{"t": 3, "v": 1, "r": 2}]}], "ef": [{"ei": 4, "v": 1}]})");
    BinarySerializingContext context;
    const auto bytes = Bytes(*level, &context);
    for (const char* name : {"Level.Id", "Level.Xp", "Level.Power", "Level.Points", "Level.Fractions.Count",
                             "Level.Fractions.Key", "LevelWithEffects.Effects.Count", "Condition.ObtainType",
                             "Condition.Prices.Count"})
        EXPECT_TRUE(context.Properties.contains(name)) << name;
    EXPECT_EQ(context.Properties.at("Level.Id").Type, Serialization::IntWidth::UShort);
    size_t left = 1;
    const auto again = FromBytes<LevelWithEffects>(bytes, &left);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(again->Fractions.at(2).PreviewIcon, "c");
    EXPECT_EQ(ToHex(Bytes(*again)), ToHex(bytes));
}

TEST(LevelTest, AnIdAbove32767WritesButReadsBackNegative)
{
    Level level;
    level.Id = 40000;
    const auto again = FromBytes<Level>(Bytes(level));
    EXPECT_EQ(again->Id, 40000 - 65536);
}

TEST(RatioTest, MultipliersKeepFourDecimalsTiesToEven)
{
    EXPECT_EQ(RatioCollection::RoundRatio(1.5), 1.5);
    EXPECT_EQ(RatioCollection::RoundRatio(2.00004), 2.0);
    EXPECT_EQ(RatioCollection::RoundRatio(0.33333), 0.3333);
    const auto group = FromJson<RatioGroup>(
        R"({"_id": 2, "ratios": [{"ratioLevel": 1, "ratio": [{"k": 1, "v": 0.33333}, {"k": 2, "v": 2}, {"k": 1, "v": 1.25}]}]})");
    ASSERT_NE(group, nullptr);
    const auto& ratios = group->Ratios.at(1)->Ratios;
    ASSERT_EQ(ratios.size(), 2u);
    EXPECT_EQ(ratios.at(static_cast<Api::RatioType>(1)), 1.25);
    BinarySerializingContext context;
    const auto bytes = Bytes(*group, &context);
    EXPECT_TRUE(context.Properties.contains("RatioCollection.Ratios.Key"));
    EXPECT_TRUE(context.Properties.contains("RatioGroup.Ratios.Count"));
    // The binary reader rounds too.
    auto raw = Concat(Hex("01 01 01 01"), LE(0.33333));
    raw.insert(raw.begin(), 0x02);
    EXPECT_EQ(FromBytes<RatioGroup>(raw)->Ratios.at(1)->Ratios.begin()->second, 0.3333);
    EXPECT_EQ(ToHex(Bytes(*FromBytes<RatioGroup>(bytes))), ToHex(bytes));
}

TEST(CommonsTest, ConstantAndPresent)
{
    const auto constant = FromJson<CommonConstantItem>(R"({"key": 4, "v": 2.5})");
    EXPECT_EQ(static_cast<int>(constant->Id()), 4);
    EXPECT_EQ(constant->Value, 2.5);
    const auto present = FromJson<CommonPresent>(R"({"_id": 3, "pr": [{"p": 2, "money": 5}, {"p": 11}]})");
    EXPECT_EQ(static_cast<int>(present->Id()), 3);
    ASSERT_EQ(present->Awards.size(), 1u);
    EXPECT_EQ(ToHex(Bytes(*FromBytes<CommonPresent>(Bytes(*present)))), ToHex(Bytes(*present)));
}

TEST(FractionTest, FractionIdOrZero)
{
    EXPECT_EQ(Dictionary::GetFraction(Json(R"({"fractionId": 3})")), 3);
    EXPECT_EQ(Dictionary::GetFraction(Json(R"({"x": 3})")), 0);
}
}  // namespace

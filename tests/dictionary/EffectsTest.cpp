#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordHelpers.h"
#include "dictionary/records/BattleEffect.h"
#include "dictionary/records/BoostTriggerEffect.h"
#include "dictionary/records/EffectBonus.h"
#include "dictionary/records/MarchEffect.h"
#include "dictionary/records/MiningEffect.h"
#include "dictionary/records/ResourceEffect.h"

namespace
{
using namespace DictionaryInfo;
using namespace RecordHelpers;
using Serialization::BinarySerializingContext;
using TestBytes::Hex;
using TestBytes::ToHex;

std::shared_ptr<Effect> EffectOf(const std::string& json)
{
    bool success = false;
    auto effect = ValueFromJson<Effect::Serializer>(json, success);
    return success ? effect : nullptr;
}

template <class E>
std::vector<int32_t> Ints(const std::vector<E>& values)
{
    std::vector<int32_t> ints;
    for (const E value : values)
        ints.push_back(static_cast<int32_t>(value));
    return ints;
}

TEST(EffectTest, AResourceEffectAndItsHash)
{
    const auto effect = EffectOf(R"({"t": 2, "_id": 7, "bonusType": 4, "r": 1})");
    ASSERT_NE(dynamic_cast<ResourceEffect*>(effect.get()), nullptr);
    EXPECT_EQ(effect->Id, 7);
    // Values 2, 4, 1: ((3 * 37 + 2) * 37 + 4) * 37 + 1.
    EXPECT_EQ(effect->EffectHash, 154846);
    // Id, category and group stay out of the hash.
    EXPECT_EQ(
        EffectOf(R"({"t": 2, "_id": 8, "bonusType": 4, "category": 3, "groupId": 2, "r": 1})")->EffectHash,
        154846);
}

TEST(EffectTest, PlainAndRefusedCodes)
{
    const auto catacomb = EffectOf(R"({"t": 10, "_id": 1})");
    ASSERT_NE(catacomb, nullptr);
    EXPECT_EQ(typeid(*catacomb), typeid(Effect));
    EXPECT_EQ(catacomb->Type, Api::EffectType::CatacombDefault);
    EXPECT_EQ(EffectOf(R"({"t": 15, "_id": 1})"), nullptr);
    EXPECT_EQ(EffectOf(R"({"t": 0, "_id": 1})"), nullptr);
    EXPECT_THAT(ErrorOf([] { ValueFromBytes<Effect::Serializer>(Hex("0F 01 00 00 00 00")); }),
                testing::HasSubstr("unknown effect code 15"));
}

TEST(EffectTest, CountingBonusTypesAreNoPercentages)
{
    for (int bonus : {18, 19, 56})
        EXPECT_FALSE(EffectOf(R"({"t": 1, "bonusType": )" + std::to_string(bonus) + "}")->IsPercentBonus)
            << bonus;
    for (int bonus : {0, 1, 17, 20, 55, 57})
        EXPECT_TRUE(EffectOf(R"({"t": 1, "bonusType": )" + std::to_string(bonus) + "}")->IsPercentBonus)
            << bonus;
}

TEST(EffectTest, ALoneZeroOpponentListReadsAsEmpty)
{
    const auto lone =
        std::static_pointer_cast<BattleEffect>(EffectOf(R"({"t": 3, "oppositeUnitTypes": [0]})"));
    const auto none =
        std::static_pointer_cast<BattleEffect>(EffectOf(R"({"t": 3, "oppositeUnitTypes": []})"));
    EXPECT_TRUE(lone->OppositeUnitType.empty());
    EXPECT_EQ(lone->EffectHash, none->EffectHash);
    const auto two =
        std::static_pointer_cast<BattleEffect>(EffectOf(R"({"t": 3, "oppositeUnitTypes": [3, 0]})"));
    EXPECT_EQ(Ints(two->OppositeUnitType), (std::vector<int32_t>{0, 3}));
}

TEST(EffectTest, SortedListsShareTheHashUnitIdsDoNot)
{
    const auto a = std::static_pointer_cast<MarchEffect>(EffectOf(R"({"t": 7, "marchTypes": [5, 1]})"));
    const auto b = std::static_pointer_cast<MarchEffect>(EffectOf(R"({"t": 7, "marchTypes": [1, 5]})"));
    EXPECT_EQ(Ints(a->MarchTypes), (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(a->EffectHash, b->EffectHash);
    const auto c = std::static_pointer_cast<MarchEffect>(EffectOf(R"({"t": 7, "unitIds": [5, 1]})"));
    const auto d = std::static_pointer_cast<MarchEffect>(EffectOf(R"({"t": 7, "unitIds": [1, 5]})"));
    EXPECT_EQ(Ints(c->UnitIds), (std::vector<int32_t>{5, 1}));
    EXPECT_NE(c->EffectHash, d->EffectHash);
}

TEST(EffectTest, AnAbsentListAddsASingleZero)
{
    const auto effect = EffectOf(R"({"t": 7, "bonusType": 2})");
    EXPECT_TRUE(std::static_pointer_cast<MarchEffect>(effect)->UnitIds.empty());
    // Count 5: type, bonus and a 0 for each of the three lists.
    uint32_t hash = 5;
    for (uint32_t value : {7u, 2u, 0u, 0u, 0u})
        hash = hash * 37u + value;
    EXPECT_EQ(effect->EffectHash, static_cast<int32_t>(hash));
}

TEST(EffectTest, TheBinaryFormKeepsListsInFileOrder)
{
    // Mining, id 1, bonus 2, category 0, group 0, mining type 3, levels [9, 4].
    const auto effect = std::static_pointer_cast<MiningEffect>(
        ValueFromBytes<Effect::Serializer>(Hex("04 01 00 02 00 00 03 02 09 04")));
    EXPECT_EQ(effect->Levels, (std::vector<int32_t>{9, 4}));
    const auto sorted =
        std::static_pointer_cast<MiningEffect>(EffectOf(R"({"t": 4, "locationLevels": [9, 4]})"));
    EXPECT_EQ(sorted->Levels, (std::vector<int32_t>{4, 9}));
}

TEST(EffectTest, TheWriterNamesItsFields)
{
    const auto effect = EffectOf(R"({"t": 14, "_id": 3, "triggerTypes": [2, 1], "boostType": 6})");
    BinarySerializingContext context;
    const auto bytes = ValueBytes<Effect::Serializer>(effect, &context);
    EXPECT_EQ(ToHex(bytes), "0E 03 00 00 00 00 02 01 02 06");
    for (const char* name :
         {"Effect.Type", "Effect.Id", "Effect.BonusType", "Effect.Category", "Effect.GroupId",
          "BoostTriggerEffect.TriggerActionTypes.Count", "BoostTriggerEffect.BoostType"})
        EXPECT_TRUE(context.Properties.contains(name)) << name;
    const auto again = ValueFromBytes<Effect::Serializer>(bytes);
    EXPECT_EQ(again->EffectHash, effect->EffectHash);
}

TEST(EffectTest, EveryKindWritesBackWhatItRead)
{
    for (const char* json :
         {R"({"t": 1, "_id": 1, "bonusType": 3, "category": 2, "groupId": 4})", R"({"t": 2, "r": 3})",
          R"({"t": 3, "side": 1, "unitType": 2, "unitTier": 3, "heroType": 1, "onAllBattleSideParties": true,
              "oppositeUnitTypes": [1, 2], "oppositeUnitTiers": [3], "locationTypes": [4], "marchTypes": [5]})",
          R"({"t": 4, "miningType": 1, "locationLevels": [1, 2]})", R"({"t": 5, "heroType": 2})",
          R"({"t": 6, "unitType": 1, "unitTier": 2})", R"({"t": 7, "marchTypes": [1], "unitIds": [3, 2]})",
          R"({"t": 8, "tc": 3})", R"({"t": 9, "stoneType": 2, "c": 5})", R"({"t": 11})", R"({"t": 12})",
          R"({"t": 13, "target": 4})", R"({"t": 14, "triggerTypes": [1], "boostType": 2})"})
    {
        const auto effect = EffectOf(json);
        ASSERT_NE(effect, nullptr) << json;
        const auto bytes = ValueBytes<Effect::Serializer>(effect);
        size_t left = 1;
        const auto again = ValueFromBytes<Effect::Serializer>(bytes, &left);
        EXPECT_EQ(left, 0u) << json;
        EXPECT_EQ(again->EffectHash, effect->EffectHash) << json;
        EXPECT_EQ(ToHex(ValueBytes<Effect::Serializer>(again)), ToHex(bytes)) << json;
    }
}

TEST(EffectTest, AnIdPastSixteenBitsDoesNotFit)
{
    EXPECT_THROW(ValueBytes<Effect::Serializer>(EffectOf(R"({"t": 1, "_id": 40000})")), std::overflow_error);
}

TEST(EffectBonusTest, VBeforeEv)
{
    EXPECT_EQ(FromJson<EffectBonus>(R"({"ei": 5, "v": 0.5, "ev": 2})")->Value, 0.5);
    EXPECT_EQ(FromJson<EffectBonus>(R"({"ei": 5, "ev": 2})")->Value, 2.0);
    const auto none = FromJson<EffectBonus>(R"({"ei": 5})");
    EXPECT_EQ(none->Value, 0.0);
    EXPECT_EQ(none->EffectId, 5);
    BinarySerializingContext context;
    EXPECT_EQ(ToHex(Bytes(*FromJson<EffectBonus>(R"({"ei": 5, "v": 1})"), &context)),
              "05 00 00 00 00 00 00 00 F0 3F");
    EXPECT_TRUE(context.Properties.contains("EffectBonus.EffectId"));
}

TEST(EffectBonusTest, AFloatIsWidenedAsItIs)
{
    const auto bonus = EffectBonus::Create(1, 0.1f);
    EXPECT_EQ(bonus->Value, static_cast<double>(0.1f));
    EXPECT_NE(bonus->Value, 0.1);
    EXPECT_EQ(EffectBonus::Create(1, 0.1)->Value, 0.1);
}
}  // namespace

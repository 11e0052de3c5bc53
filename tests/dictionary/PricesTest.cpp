#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordHelpers.h"
#include "dictionary/records/ArmorSimplePrice.h"
#include "dictionary/records/ItemPrice.h"
#include "dictionary/records/JewelPrice.h"
#include "dictionary/records/MaterialPrice.h"
#include "dictionary/records/MaterialSimplePrice.h"
#include "dictionary/records/MoneyPrice.h"
#include "dictionary/records/ResourcePrice.h"
#include "dictionary/records/RuneFragmentPrice.h"
#include "dictionary/records/RunePrice.h"

namespace
{
using namespace DictionaryInfo;
using namespace RecordHelpers;
using TestBytes::Concat;
using TestBytes::Hex;
using TestBytes::ToHex;

std::shared_ptr<PriceBase> Price(const std::string& json)
{
    bool success = false;
    auto price = ValueFromJson<PriceBase::Serializer>(json, success);
    return success ? price : nullptr;
}

TEST(PriceTest, AnAllianceResourcePriceFillsTheAllianceField)
{
    const auto price = std::dynamic_pointer_cast<ResourcePrice>(Price(R"({"t": 7, "v": 500, "r": 3})"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->AllianceResourceType, Api::AllianceResourceType::MetalExt);
    EXPECT_EQ(price->ResourceType, Api::ResourceType::Undefined);
    EXPECT_TRUE(price->IsAllianceResource());
    EXPECT_EQ(ToHex(ValueBytes<PriceBase::Serializer>(price)),
              ToHex(Concat(Concat(Hex("07"), LE<int64_t>(500)), Hex("03"))));
    EXPECT_EQ(price->ToString(), "500 resourse of MetalExt");

    const auto city = std::dynamic_pointer_cast<ResourcePrice>(Price(R"({"t": 3, "v": 5, "r": 1})"));
    EXPECT_FALSE(city->IsAllianceResource());
    EXPECT_EQ(city->ToString(), "5 resourse of Wood");
    city->FillResourceType(4);
    EXPECT_EQ(city->ResourceType, Api::ResourceType::Food);
}

TEST(PriceTest, AnAllianceInventoryItemKeepsItsCode)
{
    const auto price = std::dynamic_pointer_cast<ItemPrice>(Price(R"({"t": 10, "v": 2, "i": 77})"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->Type, Api::PriceType::AllianceInventoryItem);
    EXPECT_EQ(price->ItemId, 77);
    EXPECT_EQ(ValueBytes<PriceBase::Serializer>(price)[0], 10);
}

TEST(PriceTest, RefusedCodes)
{
    EXPECT_EQ(Price(R"({"t": 6, "v": 1})"), nullptr);
    EXPECT_EQ(Price(R"({"t": 0, "v": 1})"), nullptr);
    EXPECT_EQ(Price(R"({"t": 11, "v": 1})"), nullptr);
    EXPECT_THAT(ErrorOf([] { ValueFromBytes<PriceBase::Serializer>(Hex("06 01 00 00 00 00 00 00 00")); }),
                testing::HasSubstr("unknown price code 6 at offset 0"));
}

TEST(PriceTest, StoneTypeComesBeforeTheClass)
{
    const auto jewel = std::dynamic_pointer_cast<JewelPrice>(Price(R"({"t": 5, "v": 3, "j": 9, "c": 2})"));
    ASSERT_NE(jewel, nullptr);
    EXPECT_EQ(jewel->StoneType, 9);
    EXPECT_EQ(ToHex(ValueBytes<PriceBase::Serializer>(jewel)),
              ToHex(Concat(Concat(Hex("05"), LE<int64_t>(3)), Hex("09 02"))));
    EXPECT_EQ(jewel->ToString(), "3 Jewelry of 9. ClassType Usual");
    const auto rune = std::dynamic_pointer_cast<RunePrice>(Price(R"({"t": 8, "v": 1, "r": 4, "c": 6})"));
    ASSERT_NE(rune, nullptr);
    EXPECT_EQ(rune->StoneType, 4);
    EXPECT_EQ(rune->ToString(), "1 Rune of 4. ClassType Legendary");
}

TEST(PriceTest, TextsOfTheOtherKinds)
{
    EXPECT_EQ(Price(R"({"t": 1, "v": 2, "i": 5})")->ToString(), "2 items of 5");
    EXPECT_EQ(Price(R"({"t": 2, "v": 99})")->ToString(), "Money 99");
    EXPECT_EQ(Price(R"({"t": 4, "v": 3, "m": 12, "c": 1})")->ToString(), "3 materials of 12, class Simple");
    EXPECT_EQ(Price(R"({"t": 9, "v": 6, "f": 2})")->ToString(), "6 rune fragments of 2");
}

TEST(PriceTest, EveryKindWritesBackWhatItRead)
{
    for (const char* json :
         {R"({"t": 1, "v": 2, "i": -5})", R"({"t": 2, "v": 99})", R"({"t": 3, "v": 1, "r": 5})",
          R"({"t": 4, "v": 3, "m": 70000, "c": 1})", R"({"t": 5, "v": 3, "j": 9, "c": 2})",
          R"({"t": 7, "v": 1, "r": 2})", R"({"t": 8, "v": 1, "r": 4, "c": 6})", R"({"t": 9, "v": 6, "f": 2})",
          R"({"t": 10, "v": 1, "i": 3})"})
    {
        const auto bytes = ValueBytes<PriceBase::Serializer>(Price(json));
        size_t left = 1;
        const auto again = ValueFromBytes<PriceBase::Serializer>(bytes, &left);
        EXPECT_EQ(left, 0u) << json;
        EXPECT_EQ(ToHex(ValueBytes<PriceBase::Serializer>(again)), ToHex(bytes)) << json;
    }
}

TEST(PriceTest, DeclaredWidthsRefuseWhatDoesNotFit)
{
    EXPECT_THROW(ValueBytes<PriceBase::Serializer>(Price(R"({"t": 1, "v": 1, "i": 40000})")),
                 std::overflow_error);
    EXPECT_THROW(ValueBytes<PriceBase::Serializer>(Price(R"({"t": 9, "v": 1, "f": 256})")),
                 std::overflow_error);
}

TEST(SimplePriceTest, AJsonElementIsOnePiece)
{
    const auto fromJson = FromJson<MaterialSimplePrice>(R"({"m": 7})");
    EXPECT_EQ(fromJson->Value, 1);
    EXPECT_EQ(fromJson->Id(), 7);
    const auto fromBinary = FromBytes<MaterialSimplePrice>(Hex("07 04"));
    EXPECT_EQ(fromBinary->Value, 4);
    EXPECT_EQ(fromBinary->ToString(), "4 materials of 7");

    const auto armor = FromJson<ArmorSimplePrice>(R"({"Data": 300})");
    EXPECT_EQ(armor->ArmorId, 300);
    EXPECT_EQ(armor->Value, 1);
    EXPECT_EQ(ToHex(Bytes(*armor)), "2C 01 01");
    EXPECT_EQ(armor->ToString(), "1 armor of 300");
}
}  // namespace

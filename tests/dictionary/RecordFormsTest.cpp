#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BytesHelper.h"
#include "TestRecords.h"
#include "dictionary/serialization/BinarySerializingContext.h"
#include "dictionary/serialization/SerializationContext.h"
#include "net/JSON.h"

namespace
{
using namespace TestRecords;
using Serialization::BinarySerializingContext;
using Serialization::SerializationContext;
using Serialization::Binary::BinaryReader;
using Serialization::Binary::BinaryWriter;
using TestBytes::Hex;
using TestBytes::ToHex;

std::vector<uint8_t> Bytes(const DictionaryInfo::ISerializable& record,
                           BinarySerializingContext* context = nullptr)
{
    BinarySerializingContext own;
    BinaryWriter writer(context != nullptr ? context : &own);
    record.Serialize(writer);
    return writer.GetAllBytes();
}

template <class R>
std::shared_ptr<R> FromBytes(const std::vector<uint8_t>& bytes, size_t* left = nullptr)
{
    auto record = std::make_shared<R>();
    BinaryReader reader(bytes);
    SerializationContext context;
    EXPECT_TRUE(record->Deserialize(reader, &context));
    if (left != nullptr)
        *left = reader.Remaining();
    return record;
}

template <class R>
std::shared_ptr<R> FromJson(const std::string& text)
{
    auto record = std::make_shared<R>();
    SerializationContext context;
    EXPECT_TRUE(record->Deserialize(SimpleJson::JSON::Parse(text), &context));
    return record;
}

TEST(RecordFormsTest, EveryFormWritesReadsAndWritesTheSameBytes)
{
    const auto building = FullBuilding();
    BinarySerializingContext context;
    const auto bytes = Bytes(*building, &context);
    size_t left = 1;
    const auto back = FromBytes<Building>(bytes, &left);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(ToHex(Bytes(*back)), ToHex(bytes));

    EXPECT_EQ(back->Score, building->Score);
    EXPECT_EQ(back->Power, 9000000000);
    EXPECT_EQ(back->Category, Kind::Big);
    EXPECT_EQ(back->Name, building->Name);
    ASSERT_TRUE(back->Skin.has_value());
    EXPECT_EQ(*back->Skin, "");
    EXPECT_EQ(back->Base.Id, 32767);
    ASSERT_EQ(back->Elites.size(), 1u);
    EXPECT_EQ(dynamic_cast<EliteUnit&>(*back->Elites[0]).Rank, -3);
    EXPECT_THAT(back->Tags, testing::ElementsAre(0, 255, 7));
    EXPECT_EQ(back->Units.begin()->first, 4);  // file order, not key order
    EXPECT_EQ(back->Icons.at(1), "icon1");
    EXPECT_EQ(back->Multipliers.begin()->first, -1);
    EXPECT_THAT(back->Ids, testing::ElementsAre(1, -1, 2147483647));
    ASSERT_NE(back->Next, nullptr);
    EXPECT_EQ(back->Next->Id, 3);
    ASSERT_NE(back->Price, nullptr);
    EXPECT_EQ(dynamic_cast<ResourcePrice&>(*back->Price).ResourceType, 2);
    EXPECT_EQ(back->Position, Point(-300, 12, 0));
    ASSERT_EQ(back->Requirements.size(), 2u);
    EXPECT_EQ(std::string(back->Requirements[1]->TypeName()), "HumanLevelRequirement");

    // Statistics names: record class, point, field; collections add ".Count".
    for (const char* name : {"Building.Id",
                             "Building.Width",
                             "Building.Area",
                             "Building.Score",
                             "Building.Power",
                             "Building.Category",
                             "Level.Id",
                             "Level.Xp",
                             "Building.Levels.Count",
                             "EliteUnit.Rank",
                             "EliteUnit.Id",
                             "Building.Tags.Count",
                             "ByteSerializer.value",
                             "Building.Units.Count",
                             "Building.Icons.Count",
                             "IconSerializer.Key",
                             "Building.Multipliers.Count",
                             "IntDoublePairSerializer.key",
                             "Building.Ids.Count",
                             "Building.Ids.[2]",
                             "PriceBase.Type",
                             "ResourcePrice.ResourceType",
                             "PointSerializer.X",
                             "Building.Requirements.Count",
                             "HumanSkillRequirement.SkillId"})
        EXPECT_TRUE(context.Properties.contains(name)) << name;
    EXPECT_EQ(context.Properties.at("Building.Width").MinValue, -32768);
}

TEST(RecordFormsTest, AbsentOptionalsAreOneFalseByte)
{
    Building building;
    building.Skin = "";
    const auto bytes = Bytes(building);
    const auto back = FromBytes<Building>(bytes);
    EXPECT_EQ(back->Next, nullptr);
    EXPECT_EQ(back->Price, nullptr);
    EXPECT_EQ(ToHex(Bytes(*back)), ToHex(bytes));
}

TEST(RecordFormsTest, AnAbsentStringCannotBeWritten)
{
    Building building;  // Skin absent
    EXPECT_THROW(Bytes(building), std::invalid_argument);
}

TEST(RecordFormsTest, JsonReadsEveryFormToTheSameRecord)
{
    const auto json = FromJson<Building>(R"({
        "i": 255, "w": -32768, "a": 65535, "s": -2147483648, "pw": 9000000000, "k": 300,
        "sc": 0.25, "ra": -1.5, "m": true, "n": "Castle \u00e9", "skin": "",
        "base": {"lid": 32767, "xp": -5},
        "levels": [{"lid": 1, "xp": 100}, {"lid": 2, "xp": 200}],
        "elites": [{"i": 9, "n": "guard", "rank": -3}],
        "tags": [0, 255, 7],
        "units": [{"i": 4, "n": "u4"}, {"i": 2, "n": "u2"}],
        "icons": [{"fractionId": 1, "icon": "icon1"}, {"icon": ""}],
        "mult": [[5, 1.5], [-1, 0.5]],
        "ids": [1, -1, 2147483647],
        "next": {"lid": 3},
        "price": {"t": 3, "v": 12, "r": 2},
        "pos": {"X": -300, "Y": 12},
        "r": [{"t": 7, "l": 5, "s": 300, "c": 2}, {"t": 11, "l": 30}]
    })");
    EXPECT_EQ(json->Power, 9000000000);
    EXPECT_EQ(json->Name, "Castle \xC3\xA9");
    EXPECT_EQ(ToHex(Bytes(*json)), ToHex(Bytes(*FullBuilding())));
}

TEST(RecordFormsTest, AbsentJsonMembersReadAsDefaultsAndLeaveTheDocumentAlone)
{
    const auto document = SimpleJson::JSON::Parse(R"({"i": 3})");
    const std::string before = document->ToString();
    Building building;
    SerializationContext context;
    EXPECT_TRUE(building.Deserialize(document, &context));
    EXPECT_EQ(document->ToString(), before);
    EXPECT_EQ(building.Id, 3);
    EXPECT_EQ(building.Name, "");             // text: absent reads as ""
    EXPECT_FALSE(building.Skin.has_value());  // conversion: absent stays absent
    EXPECT_TRUE(building.Levels.empty());
    EXPECT_TRUE(building.Units.empty());
    EXPECT_EQ(building.Next, nullptr);
    EXPECT_EQ(building.Price, nullptr);
    EXPECT_EQ(building.Position, Point(0, 0, 0));
}

TEST(RecordFormsTest, ANullMemberIsPresentAsText)
{
    Building building;
    building.Deserialize(SimpleJson::JSON::Parse(R"({"n": null, "skin": null})"), nullptr);
    EXPECT_EQ(building.Name, "null");
    EXPECT_EQ(building.Skin, std::optional<std::string>("null"));
}

// Level ids are read as int16 and written as uint16. Ids 0 to 32767 round-trip; a negative id is
// refused by the writer; ids from 32768 are written but read back negative, so tables keep to
// the shared range.
TEST(LevelIdTest, ReadAsInt16WrittenAsUInt16)
{
    for (int32_t id : {0, 1, 255, 32767})
    {
        Level level;
        level.Id = id;
        const auto bytes = Bytes(level);
        EXPECT_EQ(FromBytes<Level>(bytes)->Id, id);
    }
    Level negative;
    negative.Id = -1;
    try
    {
        Bytes(negative);
        FAIL();
    }
    catch (const std::overflow_error& error)
    {
        EXPECT_STREQ(error.what(), "Value was either too large or too small for a UInt16.");
    }
    Level high;
    high.Id = 32768;
    const auto bytes = Bytes(high);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2)), "00 80");
    EXPECT_EQ(FromBytes<Level>(bytes)->Id, -32768);
}
}  // namespace

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BytesHelper.h"
#include "TestRecords.h"
#include "dictionary/core/ByteSerializer.h"
#include "dictionary/core/IntDoublePairSerializer.h"
#include "dictionary/serialization/BinarySerializableExtension.h"
#include "dictionary/serialization/BinarySerializerExtension.h"
#include "dictionary/serialization/BinarySerializingContext.h"
#include "dictionary/serialization/JsonSerializableExtension.h"
#include "dictionary/serialization/JsonSerializerExtension.h"
#include "dictionary/serialization/SerializationContext.h"
#include "dictionary/serialization/SerializationError.h"
#include "net/JSON.h"
#include "net/JSONArray.h"

namespace
{
using namespace TestRecords;
namespace BinaryRecords = Serialization::Binary::BinarySerializableExtension;
namespace BinaryValues = Serialization::Binary::BinarySerializerExtension;
namespace JsonRecords = Serialization::Json::JsonSerializableExtension;
namespace JsonValues = Serialization::Json::JsonSerializerExtension;
using Serialization::BinarySerializingContext;
using Serialization::SerializationContext;
using Serialization::SerializationError;
using Serialization::Binary::BinaryReader;
using Serialization::Binary::BinaryWriter;
using TestBytes::Hex;
using TestBytes::ToHex;

std::shared_ptr<SimpleJson::JSONArray> Array(const std::string& text)
{
    auto node = SimpleJson::JSON::Parse(text);
    EXPECT_TRUE(node && node->IsArray()) << text;
    return std::static_pointer_cast<SimpleJson::JSONArray>(node);
}

TEST(EntityDictionaryTest, ALaterIdReplacesTheValueAndKeepsThePlace)
{
    // uint8 count 3; units 5 "a", 7 "b", 5 "c".
    const auto bytes = Hex("03 05 01 61 07 01 62 05 01 63");
    BinaryReader reader(bytes);
    const auto dic =
        BinaryRecords::ReadEntityDic<int32_t, Unit>(reader, reader.ReadCount<uint8_t>(), nullptr);
    ASSERT_EQ(dic.size(), 2u);
    EXPECT_EQ(dic.begin()->first, 5);
    EXPECT_EQ(dic.at(5)->Name, "c");
    EXPECT_EQ(dic.at(7)->Name, "b");
    EXPECT_EQ(reader.Remaining(), 0u);

    const auto json = JsonRecords::ReadEntityDic<int32_t, Unit>(
        Array(R"([{"i": 5, "n": "a"}, {"i": 7, "n": "b"}, {"i": 5, "n": "c"}])"), nullptr);
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json.begin()->first, 5);
    EXPECT_EQ(json.at(5)->Name, "c");
}

TEST(ListTest, ALeftOutElementStillConsumesItsBytes)
{
    // Three records (id, keep) of which the second asks to be left out, then an int16 that follows.
    const auto bytes = Hex("03 01 01 02 00 03 01 2C 01");
    BinaryReader reader(bytes);
    const auto list = BinaryRecords::ReadList<Optionally>(reader, reader.ReadCount<uint8_t>(), nullptr);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Id, 1);
    EXPECT_EQ(list[1]->Id, 3);
    EXPECT_EQ(reader.ReadInt16(), 300);

    const auto json = JsonRecords::ReadList<Optionally>(
        Array(R"([{"i": 1, "keep": true}, {"i": 2}, {"i": 3, "keep": 1}])"), nullptr);
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[1]->Id, 3);
}

TEST(CountWidthTest, A255ElementListFitsAByteCountAnd256DoesNot)
{
    std::vector<int32_t> list(255, 1);
    BinarySerializingContext context;
    BinaryWriter writer(&context);
    BinaryValues::WriteList<DictionaryInfo::ByteSerializer, uint8_t>(writer, list, "Case.List");
    EXPECT_EQ(writer.Position(), 256u);
    EXPECT_EQ(context.Properties.at("Case.List.Count").MaxValue, 255);

    list.push_back(1);
    BinaryWriter refused(&context);
    try
    {
        BinaryValues::WriteList<DictionaryInfo::ByteSerializer, uint8_t>(refused, list, "Case.List");
        FAIL();
    }
    catch (const std::overflow_error& error)
    {
        EXPECT_STREQ(error.what(), "Value was either too large or too small for an unsigned byte.");
    }
    EXPECT_EQ(refused.Position(), 0u);
}

TEST(IntListTest, EmptyListIsFourZeroBytesAndOnlyItsCountIsRecorded)
{
    BinarySerializingContext context;
    BinaryWriter writer(&context);
    BinaryRecords::WriteIntList(writer, {}, "MeadTower.TowerConnectionsIds");
    EXPECT_EQ(ToHex(writer.GetAllBytes()), "00 00 00 00");
    EXPECT_EQ(context.Properties.size(), 1u);
    EXPECT_TRUE(context.Properties.contains("MeadTower.TowerConnectionsIds.Count"));

    BinaryWriter two(&context);
    BinaryRecords::WriteIntList(two, {7, -1}, "MeadTower.TowerConnectionsIds");
    EXPECT_EQ(ToHex(two.GetAllBytes()), "02 00 00 00 07 00 00 00 FF FF FF FF");
    EXPECT_TRUE(context.Properties.contains("MeadTower.TowerConnectionsIds.[0]"));
    EXPECT_TRUE(context.Properties.contains("MeadTower.TowerConnectionsIds.[1]"));
}

TEST(IntListTest, JsonElementsGoThroughTheIntConversion)
{
    EXPECT_THAT(JsonRecords::ReadIntList(Array(R"([1, 2.9, "3", "x"])"), nullptr),
                testing::ElementsAre(1, 2, 3, 0));
}

TEST(SortedMapTest, EnumeratesInKeyOrder)
{
    // int32 count 3, pairs 3, 1, 2.
    const auto bytes =
        Hex("03 00 00 00"
            " 03 00 00 00 00 00 00 00 00 00 08 40"
            " 01 00 00 00 00 00 00 00 00 00 F0 3F"
            " 02 00 00 00 00 00 00 00 00 00 00 40");
    BinaryReader reader(bytes);
    const auto dic =
        BinaryValues::ReadSimpleSortedDic<int32_t, double, DictionaryInfo::IntDoublePairSerializer>(
            reader, reader.ReadCount<int32_t>(), nullptr);
    std::vector<int32_t> keys;
    for (const auto& [key, value] : dic)
        keys.push_back(key);
    EXPECT_THAT(keys, testing::ElementsAre(1, 2, 3));
    EXPECT_EQ(dic.at(3), 3.0);

    const auto json =
        JsonValues::ReadSimpleSortedDic<int32_t, double, DictionaryInfo::IntDoublePairSerializer>(
            Array("[[3, 3.5], [1, 1.5], [2, 2.5]]"), nullptr);
    EXPECT_EQ(json.begin()->first, 1);
    EXPECT_EQ(json.rbegin()->second, 3.5);
}

TEST(SimpleDictionaryTest, APairWithOneEntryIsLeftOut)
{
    const auto dic = JsonValues::ReadSimpleDic<int32_t, double, DictionaryInfo::IntDoublePairSerializer>(
        Array("[[1, 2.5], [4], [2, 3.5], [1, 4.5]]"), nullptr);
    ASSERT_EQ(dic.size(), 2u);
    EXPECT_EQ(dic.begin()->first, 1);
    EXPECT_EQ(dic.at(1), 4.5);
    EXPECT_EQ(dic.at(2), 3.5);
}

struct CountCase
{
    const char* name;
    const char* bytes;  // int16 count, then the data
    const char* message;
};

class BadCountTest : public testing::TestWithParam<CountCase>
{
};

TEST_P(BadCountTest, IsRefusedBeforeAnythingIsRead)
{
    const auto bytes = Hex(GetParam().bytes);
    BinaryReader reader(bytes);
    const int32_t count = reader.ReadCount<int16_t>();
    try
    {
        BinaryRecords::ReadList<Unit>(reader, count, nullptr);
        FAIL();
    }
    catch (const SerializationError& error)
    {
        EXPECT_THAT(error.what(), testing::HasSubstr(GetParam().message));
    }
    EXPECT_EQ(reader.Position(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadCountTest,
                         testing::Values(CountCase{"negative", "FF FF 01 01 61", "negative count -1"},
                                         CountCase{"more than the bytes", "FF 7F 01 01 61",
                                                   "count 32767 at offset 2 exceeds the 3 bytes left"}),
                         [](const auto& info) {
                             return std::string(info.param.name == std::string("negative") ? "Negative"
                                                                                           : "TooLarge");
                         });

TEST(BadCountTest, IntListCountsFourBytesPerElement)
{
    const auto bytes = Hex("02 00 00 00 01 00 00 00");
    BinaryReader reader(bytes);
    EXPECT_THROW(BinaryRecords::ReadIntList(reader, reader.ReadInt32()), SerializationError);
}

TEST(BadCountTest, ANegativeCountGivesAnEmptySortedMap)
{
    const auto bytes = Hex("FF FF FF FF 2C 01");
    BinaryReader reader(bytes);
    const auto dic =
        BinaryValues::ReadSimpleSortedDic<int32_t, double, DictionaryInfo::IntDoublePairSerializer>(
            reader, reader.ReadCount<int32_t>(), nullptr);
    EXPECT_TRUE(dic.empty());
    EXPECT_EQ(reader.ReadInt16(), 300);
}

TEST(JsonCollectionTest, AMemberThatIsNoArrayFails)
{
    EXPECT_THROW(JsonRecords::ReadList<Unit>(nullptr, nullptr), SerializationError);
    auto building = std::make_shared<Building>();
    EXPECT_THROW(building->Deserialize(SimpleJson::JSON::Parse(R"({"levels": {"a": 1}})"), nullptr),
                 SerializationError);
}

TEST(SerializationContextTest, OneInstancePerClassUntilDisposed)
{
    SerializationContext context;
    const auto first = context.GetSerializer<DictionaryInfo::ByteSerializer>();
    EXPECT_EQ(context.GetSerializer<DictionaryInfo::ByteSerializer>(), first);
    EXPECT_EQ(BinaryValues::GetSerializer<DictionaryInfo::ByteSerializer>(&context), first);
    // Without a context every call makes its own.
    EXPECT_NE(BinaryValues::GetSerializer<DictionaryInfo::ByteSerializer>(nullptr),
              BinaryValues::GetSerializer<DictionaryInfo::ByteSerializer>(nullptr));

    context.Dispose();
    try
    {
        context.GetSerializer<DictionaryInfo::ByteSerializer>();
        FAIL();
    }
    catch (const SerializationError& error)
    {
        EXPECT_STREQ(error.what(), "SerializationContext was disposed");
    }
}

TEST(BinaryWriterTest, GetAllBytesGivesWhatWasWritten)
{
    BinaryWriter writer(nullptr, 51200);
    for (int i = 0; i < 10; ++i)
        writer.Write<uint8_t>(i, "Case.Byte");
    EXPECT_EQ(writer.GetAllBytes().size(), 10u);
    EXPECT_EQ(writer.GetAllBytes().size(), 10u);
}
}  // namespace

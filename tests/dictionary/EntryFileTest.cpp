#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BytesHelper.h"
#include "TestRecords.h"
#include "app/UtilsHelper.h"
#include "dictionary/core/BinaryEntryReader.h"
#include "dictionary/core/BinaryEntryWriter.h"
#include "dictionary/core/IntDoublePairSerializer.h"
#include "dictionary/core/JsonEntryReader.h"
#include "dictionary/serialization/BinarySerializingContext.h"
#include "dictionary/serialization/SerializationError.h"
#include "net/JSON.h"

namespace
{
using namespace TestRecords;
using DictionaryInfo::BinaryEntryReader;
using DictionaryInfo::BinaryEntryWriter;
using DictionaryInfo::JsonEntryReader;
using Serialization::BinarySerializingContext;
using Serialization::DescribeError;
using TestBytes::Hex;
using TestBytes::ToHex;

// The messages of the error a call raises, outermost first.
template <class F>
std::string ErrorOf(F&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        return DescribeError(error);
    }
    return "no error";
}

std::vector<uint8_t> Int32(int32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

// A header and a table with the given rows (key, length), then the data.
std::vector<uint8_t> File(int16_t version, const std::vector<std::pair<int32_t, int32_t>>& rows,
                          const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes{static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8),
                               static_cast<uint8_t>(rows.size())};
    for (const auto& [key, length] : rows)
    {
        bytes = TestBytes::Concat(bytes, Int32(key));
        bytes = TestBytes::Concat(bytes, Int32(length));
    }
    return TestBytes::Concat(bytes, data);
}

int32_t Key(const char* name)
{
    return Utils::Helper::GetDeterministicHashCode(name);
}

TEST(BinaryEntryWriterTest, AnEmptyFileIsItsHeader)
{
    BinarySerializingContext context;
    BinaryEntryWriter writer(context);
    writer.SetVersion(5);
    EXPECT_EQ(ToHex(writer.GetAllBytes()), "05 00 00");
}

TEST(BinaryEntryWriterTest, OneSectorFile)
{
    BinarySerializingContext context;
    BinaryEntryWriter writer(context);
    writer.SetVersion(1);
    writer.Write("abc", [](auto& w) { w.WriteBytes(std::vector<uint8_t>{1, 2}); });
    EXPECT_EQ(ToHex(writer.GetAllBytes()), "01 00 01 AA 32 E4 EC 02 00 00 00 01 02");
    EXPECT_EQ(ToHex(writer.GetAllBytes()), "01 00 01 AA 32 E4 EC 02 00 00 00 01 02");  // repeatable
    for (const char* name : {"Version", "sectors.Count", "sectors.Key", "sectors.Value"})
        EXPECT_TRUE(context.Properties.contains(name)) << name;
}

TEST(BinaryEntryWriterTest, SectorsAreOrderedBySignedKeyAndAWriteReplaces)
{
    // Find two names whose hashes have opposite signs.
    std::string negative, positive;
    for (int i = 0; negative.empty() || positive.empty(); ++i)
    {
        const std::string name = "n" + std::to_string(i);
        (Key(name.c_str()) < 0 ? negative : positive) = name;
    }
    BinarySerializingContext context;
    BinaryEntryWriter writer(context);
    writer.Write(positive, [](auto& w) { w.WriteBytes(std::vector<uint8_t>{0xAA}); });
    writer.Write(negative, [](auto& w) { w.WriteBytes(std::vector<uint8_t>{0xBB}); });
    writer.Write(positive, [](auto& w) { w.WriteBytes(std::vector<uint8_t>{0xCC, 0xCC}); });
    EXPECT_EQ(writer.SectorCount(), 2u);
    const auto bytes = writer.GetAllBytes();
    const auto expected = File(0, {{Key(negative.c_str()), 1}, {Key(positive.c_str()), 2}}, Hex("BB CC CC"));
    EXPECT_EQ(ToHex(bytes), ToHex(expected));
    const auto& keys = context.Properties.at("sectors.Key");
    EXPECT_EQ(keys.MinValue, Key(negative.c_str()));
    EXPECT_EQ(keys.MaxValue, Key(positive.c_str()));
}

TEST(BinaryEntryWriterTest, HeaderWidthsAreChecked)
{
    BinarySerializingContext context;
    BinaryEntryWriter writer(context);
    writer.SetVersion(40000);
    EXPECT_EQ(ErrorOf([&] { writer.GetAllBytes(); }),
              "Value was either too large or too small for an Int16.");
    writer.SetVersion(-32768);
    EXPECT_NO_THROW(writer.GetAllBytes());

    for (int i = 0; i < 256; ++i)
        writer.Write("s" + std::to_string(i), [](auto&) {});
    ASSERT_EQ(writer.SectorCount(), 256u);
    EXPECT_EQ(ErrorOf([&] { writer.GetAllBytes(); }),
              "Value was either too large or too small for an unsigned byte.");
}

TEST(BinaryEntryWriterTest, AFailedSectorStoresNothing)
{
    BinarySerializingContext context;
    BinaryEntryWriter writer(context);
    EXPECT_THROW(writer.Write("abc", [](auto& w) { w.template Write<uint8_t>(256, "X.Y"); }),
                 std::overflow_error);
    EXPECT_EQ(writer.SectorCount(), 0u);
    writer.Dispose();
    EXPECT_THROW(writer.GetAllBytes(), std::logic_error);
}

TEST(BinaryEntryReaderTest, HeaderOnlyFile)
{
    BinaryEntryReader reader(Hex("05 00 00"));
    EXPECT_EQ(reader.Version(), 5);
    EXPECT_TRUE(reader.Sectors().empty());
    EXPECT_EQ(
        ErrorOf([&] { reader.LoadSerializableEntities<int32_t, Unit, uint8_t>("units"); }),
        "BinaryEntryReader.LoadSerializableEntities: error when parse units -> no sector under the key " +
            std::to_string(Key("units")));
}

TEST(BinaryEntryReaderTest, VersionIsSignExtended)
{
    EXPECT_EQ(BinaryEntryReader(Hex("FF FF 00")).Version(), -1);
}

TEST(BinaryEntryReaderTest, NameKeyIsTheHashOfTheName)
{
    BinaryEntryReader reader(Hex("01 00 01 AA 32 E4 EC 02 00 00 00 01 02"));
    ASSERT_TRUE(reader.Sectors().contains(-320589142));
    EXPECT_EQ(reader.Sectors().at(-320589142).Index, 11);
    EXPECT_EQ(reader.Sectors().at(-320589142).Count, 2);
}

TEST(BinaryEntryReaderTest, ALaterRowReplacesAnEarlierOneButKeepsItsPlace)
{
    // Key K twice: 4 bytes, then 6 bytes; a load reads the 6 that follow the first 4.
    const int32_t key = Key("units");
    const auto file = File(0, {{key, 4}, {key, 6}}, Hex("00 00 00 00  02 01 00 02 00 7F"));
    BinaryEntryReader reader(file);
    const auto units = reader.LoadSerializableEntities<int32_t, Unit, uint8_t>("units");
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units.at(1)->Name, "");
    EXPECT_TRUE(units.contains(2));
}

TEST(BinaryEntryReaderTest, RowOrderDoesNotMatter)
{
    const auto a = Hex("01 03 01 61");        // units: one unit 3 "a"
    const auto b = Hex("01 04 01 62 EE EE");  // others: one unit 4 "b", then bytes never read
    const auto forward = File(0, {{Key("units"), 4}, {Key("others"), 6}}, TestBytes::Concat(a, b));
    const auto backward = File(0, {{Key("others"), 6}, {Key("units"), 4}}, TestBytes::Concat(b, a));
    for (const auto& file : {forward, backward})
    {
        BinaryEntryReader reader(file);
        EXPECT_EQ((reader.LoadSerializableEntities<int32_t, Unit, uint8_t>("units").at(3)->Name), "a");
        EXPECT_EQ((reader.LoadSerializableEntities<int32_t, Unit, uint8_t>("others").at(4)->Name), "b");
    }
}

TEST(BinaryEntryReaderTest, CountWidthOfTheEntry)
{
    const auto file = File(0, {{Key("t"), 2}}, Hex("FF FF"));
    BinaryEntryReader reader(file);
    // As ushort the count asks for 65535 units, as short it is -1: both fail, neither allocates.
    EXPECT_THAT(ErrorOf([&] { reader.LoadSerializableEntities<int32_t, Unit, uint16_t>("t"); }),
                testing::EndsWith("count 65535 at offset 2 exceeds the 0 bytes left"));
    EXPECT_THAT(ErrorOf([&] { reader.LoadSerializableEntities<int32_t, Unit, int16_t>("t"); }),
                testing::EndsWith("negative count -1 at offset 2"));
    EXPECT_EQ(ErrorOf([&] { reader.LoadSerializableEntities<int32_t, Unit, int64_t>("t"); }),
              "BinaryEntryReader.LoadSerializableEntities: error when parse t -> Invalid TCount(Int64). It "
              "could be "
              "byte, short, ushort or int");
}

TEST(BinaryEntryReaderTest, ASectorLongerThanItsContentLoads)
{
    const auto file = File(0, {{Key("units"), 7}}, Hex("01 03 01 61 00 00 00"));
    BinaryEntryReader reader(file);
    EXPECT_EQ((reader.LoadSerializableEntities<int32_t, Unit, uint8_t>("units").size()), 1u);
}

TEST(BinaryEntryReaderTest, EveryLoaderWrapsItsFailure)
{
    BinaryEntryReader reader(Hex("00 00 00"));
    EXPECT_THAT(
        ErrorOf(
            [&]
            { reader.LoadSimple<int32_t, double, DictionaryInfo::IntDoublePairSerializer, uint8_t>("x"); }),
        testing::StartsWith("BinaryEntryReader.LoadSimple: error when parse x -> "));
    EXPECT_THAT(
        ErrorOf([&]
                { reader.LoadEntitiesWithSerializer<RequirementType, RequirementSerializer, uint8_t>("x"); }),
        testing::StartsWith("BinaryEntryReader.LoadEntitiesWithSerializer: error when parse x -> "));
    EXPECT_THAT(ErrorOf([&] { reader.LoadSpecialObject<RequirementSerializer>("x"); }),
                testing::StartsWith("BinaryEntryReader.LoadSpecialObject: error when parse x -> "));
    EXPECT_THAT(ErrorOf([&] { reader.LoadSerializableObject<Unit>("x"); }),
                testing::StartsWith("BinaryEntryReader.LoadSerializableObject: error when parse x -> "));
}

TEST(BinaryEntryReaderTest, ObjectsThatAskToBeLeftOutLoadAsAbsent)
{
    const auto file = File(0, {{Key("one"), 2}}, Hex("05 00"));
    BinaryEntryReader reader(file);
    EXPECT_EQ(reader.LoadSerializableObject<Optionally>("one"), nullptr);
    const auto unit = reader.LoadSerializableObject<Unit>("one");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Id, 5);
}

TEST(BinaryEntryReaderTest, DisposeEndsEveryLoad)
{
    const auto file = File(0, {{Key("units"), 1}}, Hex("00"));
    BinaryEntryReader reader(file);
    reader.IncrementReferences();
    EXPECT_EQ(reader.ReferencesCount(), 1);
    reader.DecrementReferences();
    EXPECT_EQ(reader.ReferencesCount(), 0);
    EXPECT_TRUE((reader.LoadSerializableEntities<int32_t, Unit, uint8_t>("units").empty()));
    reader.Dispose();
    reader.Dispose();
    EXPECT_EQ(
        ErrorOf([&] { reader.LoadSerializableEntities<int32_t, Unit, uint8_t>("units"); }),
        "BinaryEntryReader.LoadSerializableEntities: error when parse units -> the reader was disposed");
}

struct CorruptFile
{
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;  // the innermost message (the wrapped one for loads)
    bool inConstructor;
};

class CorruptFileTest : public testing::TestWithParam<CorruptFile>
{
};

TEST_P(CorruptFileTest, EndsWithTheReadersError)
{
    const auto& c = GetParam();
    std::string error;
    try
    {
        BinaryEntryReader reader(c.bytes);
        if (c.inConstructor)
        {
            error = "no error";
        }
        else
        {
            error =
                ErrorOf([&] { reader.LoadSerializableEntities<int32_t, Building, uint8_t>("buildings"); });
        }
    }
    catch (const std::exception& thrown)
    {
        error = c.inConstructor ? DescribeError(thrown) : "constructor failed: " + DescribeError(thrown);
    }
    if (!c.inConstructor)
    {
        EXPECT_THAT(error, testing::StartsWith(
                               "BinaryEntryReader.LoadSerializableEntities: error when parse buildings -> "));
    }
    EXPECT_THAT(error, testing::HasSubstr(c.error));
}

std::vector<CorruptFile> CorruptFiles()
{
    const int32_t key = Key("buildings");
    // A valid one-building sector to damage.
    auto building = FullBuilding();
    BinarySerializingContext context;
    Serialization::Binary::BinaryWriter writer(&context);
    writer.Write<uint8_t>(1, "n");
    building->Serialize(writer);
    const auto sector = writer.GetAllBytes();
    // Count 1, then Id 1, Width 2, Area 2, Score 4, Power 8, Category 2, Scale 4, Ratio 8, Movable 1:
    // the name's length prefix is at offset 33, Scale at offset 20.
    constexpr size_t NamePrefix = 33;
    auto truncated = sector;
    truncated.resize(22);
    auto longString = sector;
    longString.erase(longString.begin() + NamePrefix);
    longString.insert(longString.begin() + NamePrefix, {0x88, 0x27});  // 5000 bytes
    auto hugeString = sector;
    hugeString.erase(hugeString.begin() + NamePrefix);
    hugeString.insert(hugeString.begin() + NamePrefix, {0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
    return {
        {"Empty", {}, "end of data", true},
        {"HalfAHeader", Hex("05 00"), "end of data", true},
        {"TableCutShort", Hex("05 00 02 01 00 00 00 02 00 00 00 01 00"), "end of data", true},
        {"NoSector", File(0, {{key + 1, 1}}, Hex("00")), "no sector under the key", false},
        {"SectorPastTheEnd", File(0, {{key, 10}}, Hex("01 02")), "lies outside the file of 13 bytes", false},
        {"NegativeLength", File(0, {{key, -1}}, Hex("00")), "of length -1 lies outside", false},
        {"OffsetBeforeTheStart", File(0, {{key + 1, -100}, {key, 1}}, Hex("00")), "at offset -81 of length 1",
         false},
        {"LengthsPast32Bits", File(0, {{key + 1, 0x7FFFFFFF}, {key + 2, 0x7FFFFFFF}, {key, 1}}, Hex("00")),
         "at offset 4294967321", false},
        {"CountPastTheData", File(0, {{key, 2}}, Hex("FF 01")),
         "count 255 at offset 1 exceeds the 1 bytes left", false},
        {"RecordCutShort", File(0, {{key, static_cast<int32_t>(truncated.size())}}, truncated),
         "end of data: 4 bytes needed at offset 20, 2 left", false},
        {"StringPastTheEnd", File(0, {{key, static_cast<int32_t>(longString.size())}}, longString),
         "string length 5000 at offset 33 runs past the end", false},
        {"StringPrefixTooLong", File(0, {{key, static_cast<int32_t>(hugeString.size())}}, hugeString),
         "bad string length prefix at offset 33", false},
        {"UnknownFamilyCode",
         File(0, {{key, static_cast<int32_t>(sector.size())}},
              [&]
              {
                  auto bytes = sector;
                  bytes[bytes.size() - 7] = 9;  // the first requirement's code
                  return bytes;
              }()),
         "unknown requirement code 9", false},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptFileTest, testing::ValuesIn(CorruptFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CorruptFileTest, TheUndamagedSectorLoads)
{
    const int32_t key = Key("buildings");
    auto building = FullBuilding();
    BinarySerializingContext context;
    Serialization::Binary::BinaryWriter writer(&context);
    writer.Write<uint8_t>(1, "n");
    building->Serialize(writer);
    const auto sector = writer.GetAllBytes();
    // The damaged cases above rely on these offsets.
    ASSERT_EQ(sector[33], building->Name.size());
    ASSERT_EQ(sector[sector.size() - 7], 7);
    BinaryEntryReader reader(File(0, {{key, static_cast<int32_t>(sector.size())}}, sector));
    EXPECT_EQ((reader.LoadSerializableEntities<int32_t, Building, uint8_t>("buildings").at(255)->Name),
              building->Name);
}

TEST(JsonEntryReaderTest, VersionAndMissingMembers)
{
    JsonEntryReader reader(SimpleJson::JSON::Parse(R"({"version": 7})"));
    EXPECT_EQ(reader.Version(), 7);
    EXPECT_TRUE((reader.LoadSerializableEntities<int32_t, Unit, uint8_t>("units").empty()));
    EXPECT_TRUE(
        (reader.LoadSimple<int32_t, double, DictionaryInfo::IntDoublePairSerializer, uint8_t>("m").empty()));
    EXPECT_EQ(JsonEntryReader(SimpleJson::JSON::Parse("{}")).Version(), 0);
}

TEST(JsonEntryReaderTest, AMemberThatIsNoArrayFailsOnlyItsEntry)
{
    const auto document = SimpleJson::JSON::Parse(R"({"units": {"a": 1}, "others": [{"i": 1, "n": "x"}]})");
    JsonEntryReader reader(document);
    EXPECT_THAT(ErrorOf([&] { reader.LoadSerializableEntities<int32_t, Unit, uint8_t>("units"); }),
                testing::HasSubstr("\"units\" is not an array"));
    EXPECT_EQ((reader.LoadSerializableEntities<int32_t, Unit, uint8_t>("others").at(1)->Name), "x");
}

TEST(JsonEntryReaderTest, SimplePairs)
{
    JsonEntryReader reader(SimpleJson::JSON::Parse(R"({"m": [[1, 2.5], [1, 3.5], [2]]})"));
    const auto pairs =
        reader.LoadSimple<int32_t, double, DictionaryInfo::IntDoublePairSerializer, uint8_t>("m");
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs.at(1), 3.5);
}

TEST(JsonEntryReaderTest, ASpecialObjectReadsTheWholeDocument)
{
    JsonEntryReader reader(SimpleJson::JSON::Parse(R"({"t": 11, "l": 4})"));
    const auto value = reader.LoadSpecialObject<RequirementSerializer>("heroLevel");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(static_cast<HumanLevelRequirement&>(*value).Level, 4);
    // A serializer that clears its flag: absent, no error.
    JsonEntryReader other(SimpleJson::JSON::Parse(R"({"t": 9})"));
    EXPECT_EQ(other.LoadSpecialObject<RequirementSerializer>("x"), nullptr);
}

TEST(JsonEntryReaderTest, LoadsLeaveTheDocumentUnchanged)
{
    const auto document = SimpleJson::JSON::Parse(R"({"version": 2, "buildings": [{"i": 1}]})");
    const std::string before = document->ToString();
    JsonEntryReader reader(document);
    reader.LoadSerializableEntities<int32_t, Building, uint8_t>("buildings");
    reader.LoadSerializableEntities<int32_t, Building, uint8_t>("missing");
    EXPECT_EQ(document->ToString(), before);
    reader.Dispose();
    EXPECT_THROW((reader.LoadSerializableEntities<int32_t, Building, uint8_t>("buildings")), std::exception);
}
}  // namespace

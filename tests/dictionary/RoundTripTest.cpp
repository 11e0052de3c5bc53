#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BytesHelper.h"
#include "TestRecords.h"
#include "dictionary/core/BinaryEntryReader.h"
#include "dictionary/core/BinaryEntryWriter.h"
#include "dictionary/core/IntDoublePairSerializer.h"
#include "dictionary/core/JsonEntryReader.h"
#include "dictionary/core/SerializableCollectionEntry.h"
#include "dictionary/core/SerializableObjectEntry.h"
#include "dictionary/core/SerializedCollectionEntry.h"
#include "dictionary/core/SimpleCollectionEntry.h"
#include "dictionary/core/SpecialObjectEntry.h"
#include "dictionary/serialization/BinarySerializingContext.h"
#include "net/JSON.h"

namespace
{
using namespace TestRecords;
using namespace DictionaryInfo;
using Serialization::BinarySerializingContext;
using TestBytes::ToHex;

// A small dictionary with one entry of every kind.
struct Entries
{
    SerializableCollectionEntry<int32_t, Building> buildings{"buildings"};
    SerializableCollectionEntry<int32_t, Unit, int16_t> units{"alliance units"};
    SerializedCollectionEntry<RequirementType, RequirementSerializer, uint16_t> requirements{"requirements"};
    SimpleCollectionEntry<int32_t, double, IntDoublePairSerializer, int32_t> multipliers{"multipliers"};
    SpecialObjectEntry<RequirementSerializer> heroLevel{"heroLevel"};
    SerializableObjectEntry<Unit> boss{"boss"};

    std::vector<IDictionaryEntry*> All()
    {
        return {&buildings, &units, &requirements, &multipliers, &heroLevel, &boss};
    }

    void LoadFrom(const std::shared_ptr<IEntryReader>& reader)
    {
        for (auto* entry : All())
            entry->SetReader(reader);
        for (auto* entry : All())
            entry->Load();
    }

    std::vector<uint8_t> Write(int32_t version, BinarySerializingContext& context)
    {
        BinaryEntryWriter writer(context);
        writer.SetVersion(version);
        for (auto* entry : All())
            entry->Write(writer);
        return writer.GetAllBytes();
    }
};

std::string RecordBytes(const DictionaryInfo::ISerializable& record)
{
    Serialization::Binary::BinaryWriter writer(nullptr);
    record.Serialize(writer);
    return ToHex(writer.GetAllBytes());
}

template <class Map>
void ExpectSameRecords(const Map& a, const Map& b)
{
    ASSERT_EQ(a.size(), b.size());
    auto left = a.begin();
    auto right = b.begin();
    for (; left != a.end(); ++left, ++right)
    {
        EXPECT_EQ(left->first, right->first);
        EXPECT_EQ(RecordBytes(*left->second), RecordBytes(*right->second));
    }
}

void ExpectSameTables(Entries& a, Entries& b)
{
    ExpectSameRecords(a.buildings.Table(), b.buildings.Table());
    ExpectSameRecords(a.units.Table(), b.units.Table());
    ExpectSameRecords(a.requirements.Table(), b.requirements.Table());
    using Pairs = std::vector<std::pair<int32_t, double>>;
    EXPECT_EQ(Pairs(a.multipliers.Table().begin(), a.multipliers.Table().end()),
              Pairs(b.multipliers.Table().begin(), b.multipliers.Table().end()));
    ASSERT_NE(a.heroLevel.Value(), nullptr);
    ASSERT_NE(b.heroLevel.Value(), nullptr);
    EXPECT_EQ(RecordBytes(*a.heroLevel.Value()), RecordBytes(*b.heroLevel.Value()));
    EXPECT_EQ(RecordBytes(*a.boss.Value()), RecordBytes(*b.boss.Value()));
}

// Sectors written straight from tables built in code.
std::vector<uint8_t> FixtureFile()
{
    BinarySerializingContext context;
    BinaryEntryWriter writer(context);
    writer.SetVersion(-3);

    Serialization::OrderedMap<int32_t, std::shared_ptr<Building>> buildings;
    auto full = FullBuilding();
    buildings.insert_or_assign(full->Id, full);
    auto small = std::make_shared<Building>();
    small->Id = 0;
    small->Skin = "s";
    buildings.insert_or_assign(small->Id, small);
    writer.WriteSerializableEntities<uint8_t>("buildings", buildings);

    Serialization::OrderedMap<int32_t, std::shared_ptr<Unit>> units;  // count 0
    writer.WriteSerializableEntities<int16_t>("alliance units", units);

    Serialization::OrderedMap<RequirementType, std::shared_ptr<RequirementBase>> requirements;
    for (const auto& requirement : full->Requirements)
        requirements.insert_or_assign(requirement->Type, requirement);
    writer.WriteEntitiesWithSerializer<RequirementSerializer, uint16_t>("requirements", requirements);

    Serialization::OrderedMap<int32_t, double> multipliers;
    multipliers.insert_or_assign(9, 0.125);
    multipliers.insert_or_assign(-2, 4.0);
    writer.WriteSimple<IntDoublePairSerializer, int32_t>("multipliers", multipliers);

    writer.WriteSpecialObject<RequirementSerializer>("heroLevel", full->Requirements[1]);
    Unit boss;
    boss.Id = 6;
    boss.Name = "boss";
    writer.WriteSerializableObject("boss", boss);
    return writer.GetAllBytes();
}

TEST(RoundTripTest, WriterReaderWriterGivesTheSameBytes)
{
    const auto file = FixtureFile();
    Entries entries;
    auto reader = std::make_shared<BinaryEntryReader>(file);
    EXPECT_EQ(reader->Version(), -3);
    entries.LoadFrom(reader);
    // Every entry has given the reader back, and the last one disposed it.
    EXPECT_EQ(reader->ReferencesCount(), 0);
    EXPECT_TRUE(reader->Sectors().empty());
    for (auto* entry : entries.All())
        EXPECT_TRUE(entry->IsLoaded()) << entry->Key();

    EXPECT_EQ(entries.buildings.Table().size(), 2u);
    EXPECT_TRUE(entries.units.Table().empty());
    EXPECT_EQ(entries.multipliers.Table().begin()->first, 9);  // file order

    BinarySerializingContext context;
    EXPECT_EQ(ToHex(entries.Write(-3, context)), ToHex(file));
    EXPECT_TRUE(context.Properties.contains("buildings.Count"));
    EXPECT_TRUE(context.Properties.contains("alliance units.Count"));
    EXPECT_TRUE(context.Properties.contains("Building.Id"));
}

TEST(RoundTripTest, JsonToTablesToBinaryToTables)
{
    const auto document = SimpleJson::JSON::Parse(R"({
        "version": 12,
        "t": 11, "l": 9,
        "buildings": [
            {"i": 1, "n": "first", "skin": "a", "levels": [{"lid": 1, "xp": 10}], "pos": {"X": 1, "Y": 2},
             "r": [{"t": 11, "l": 4}, {"t": 9}], "price": {"t": 7, "v": 3, "r": 1}},
            {"i": 2, "n": "second", "skin": "", "mult": [[2, 0.5], [1, 0.25]], "ids": [3, 2, 1]},
            {"i": 1, "n": "replaced", "skin": "b"}
        ],
        "alliance units": [{"i": 4, "n": "x"}],
        "requirements": [{"t": 7, "l": 1, "s": 2, "c": 3}, {"t": 12}],
        "multipliers": [[1, 1.5], [2], [3, 2.5]],
        "boss": {"i": 6, "n": "boss", "rank": 2}
    })");
    ASSERT_NE(document, nullptr);
    Entries fromJson;
    auto jsonReader = std::make_shared<JsonEntryReader>(document);
    fromJson.LoadFrom(jsonReader);
    EXPECT_EQ(jsonReader->ReferencesCount(), 0);

    const auto& buildings = fromJson.buildings.Table();
    ASSERT_EQ(buildings.size(), 2u);
    EXPECT_EQ(buildings.begin()->second->Name, "replaced");
    EXPECT_EQ(fromJson.requirements.Table().size(), 1u);  // code 12 has no kind here
    EXPECT_EQ(fromJson.multipliers.Table().size(), 2u);
    EXPECT_EQ(static_cast<HumanLevelRequirement&>(*fromJson.heroLevel.Value()).Level, 9);

    BinarySerializingContext context;
    const auto file = fromJson.Write(jsonReader->Version(), context);
    Entries fromBinary;
    auto binaryReader = std::make_shared<BinaryEntryReader>(file);
    EXPECT_EQ(binaryReader->Version(), 12);
    fromBinary.LoadFrom(binaryReader);
    ExpectSameTables(fromJson, fromBinary);

    BinarySerializingContext again;
    EXPECT_EQ(ToHex(fromBinary.Write(12, again)), ToHex(file));
}

TEST(RoundTripTest, AFileWithoutAnEntrysSectorFailsThatEntryOnly)
{
    BinarySerializingContext context;
    BinaryEntryWriter writer(context);
    writer.WriteSerializableObject("boss", Unit());
    auto reader = std::make_shared<BinaryEntryReader>(writer.GetAllBytes());
    Entries entries;
    for (auto* entry : entries.All())
        entry->SetReader(reader);
    entries.boss.Load();
    EXPECT_TRUE(entries.boss.IsLoaded());
    try
    {
        entries.buildings.Load();
        FAIL();
    }
    catch (const std::exception& error)
    {
        EXPECT_STREQ(error.what(), "BinaryEntryReader.LoadSerializableEntities: error when parse buildings");
    }
    // A failed load keeps the reader for the next try.
    EXPECT_FALSE(entries.buildings.IsLoaded());
    EXPECT_EQ(reader->ReferencesCount(), 5);
    EXPECT_THROW(entries.boss.SetReader(reader), std::invalid_argument);
}
// Loading threads share one reader and one document: loads only read them.
TEST(RoundTripTest, ThreadsLoadFromOneReaderAtOnce)
{
    const auto file = FixtureFile();
    auto binary = std::make_shared<BinaryEntryReader>(file);
    const auto document =
        SimpleJson::JSON::Parse(R"({"buildings": [{"i": 1, "n": "a", "skin": "s"}, {"i": 2}]})");
    const std::string before = document->ToString();
    auto json = std::make_shared<JsonEntryReader>(document);
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < results.size(); ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                std::string text;
                for (int i = 0; i < 20; ++i)
                {
                    const auto buildings =
                        binary->LoadSerializableEntities<int32_t, Building, uint8_t>("buildings");
                    const auto requirements =
                        binary->LoadEntitiesWithSerializer<RequirementType, RequirementSerializer, uint16_t>(
                            "requirements");
                    const auto fromJson =
                        json->LoadSerializableEntities<int32_t, Building, uint8_t>("buildings");
                    text = RecordBytes(*buildings.at(255)) + RecordBytes(*requirements.begin()->second) +
                           fromJson.at(1)->Name;
                }
                results[t] = text;
            });
    }
    for (auto& thread : threads)
        thread.join();
    for (const auto& result : results)
        EXPECT_EQ(result, results[0]);
    EXPECT_EQ(document->ToString(), before);
}
}  // namespace

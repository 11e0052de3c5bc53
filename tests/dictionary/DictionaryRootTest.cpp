#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordHelpers.h"
#include "TestRecords.h"
#include "app/UtilsHelper.h"
#include "dictionary/core/BinaryEntryReader.h"
#include "dictionary/core/BinaryEntryWriter.h"
#include "dictionary/core/Dictionary.h"
#include "dictionary/core/DictionaryAttributes.h"
#include "dictionary/core/DictionaryBase.h"
#include "dictionary/core/DictionaryLoadState.h"
#include "dictionary/core/SerializableCollectionEntry.h"

namespace
{
using namespace RecordHelpers;
using namespace DictionaryInfo;
using Serialization::BinarySerializingContext;
using TestBytes::ToHex;

std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(NORVEKS_FIXTURES_DIR) + "/dictionary/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<Dictionary> ParsedJson(std::string text)
{
    auto root = std::make_unique<Dictionary>();
    root->ParseJson(text);
    return root;
}

// Every entry of a loaded root as a binary file, leaving out the sectors of `without`.
std::vector<uint8_t> BinaryFile(Dictionary& root, const std::vector<std::string>& without = {})
{
    BinarySerializingContext context;
    BinaryEntryWriter writer(context);
    writer.SetVersion(root.Version());
    for (IDictionaryEntry* entry : root.GetEntries())
    {
        if (std::find(without.begin(), without.end(), entry->Key()) == without.end())
            entry->Write(writer);
    }
    return writer.GetAllBytes();
}

std::vector<uint8_t> EmptyBinaryFile(const std::vector<std::string>& without = {})
{
    return BinaryFile(*ParsedJson(R"({"version": 3})"), without);
}

TEST(DictionaryRootTest, AJsonFileAndItsBinaryFormLoadTheSameTables)
{
    auto fromJson = ParsedJson(Fixture("sample.json"));
    EXPECT_EQ(fromJson->Version(), 417);
    auto file = BinaryFile(*fromJson);
    const auto fileCopy = file;

    Dictionary fromBinary;
    fromBinary.ParseBinary(file);
    EXPECT_TRUE(file.empty());
    EXPECT_EQ(fromBinary.Version(), 417);
    for (IDictionaryEntry* entry : fromBinary.GetEntries())
        EXPECT_TRUE(entry->IsLoaded()) << entry->Key();
    EXPECT_EQ(ToHex(BinaryFile(fromBinary)), ToHex(fileCopy));

    // Effect 12 has no kind and is left out.
    EXPECT_EQ(fromBinary.Effects().Count(), 12);
    EXPECT_EQ(fromBinary.Effects()[300]->EffectHash, fromJson->Effects()[300]->EffectHash);
    EXPECT_EQ(fromBinary.Commons().Count(), 3);
    EXPECT_EQ(fromBinary.CommonPresents().Count(), 2);
    EXPECT_EQ(fromBinary.SpecialResearchRatios()[1]->Ratios.at(2)->Ratios.begin()->second, 1.3333);
    EXPECT_EQ(fromBinary.ClientSettings()->GetEffectIconPath(300), "effects/300");
    EXPECT_EQ(fromBinary.ClientSettings()->GetResourceBaseCapacity(Api::ResourceType::Food), 120000);
}

TEST(DictionaryRootTest, EveryNameHasItsSector)
{
    const auto file = EmptyBinaryFile();
    BinaryEntryReader reader(file);
    EXPECT_EQ(reader.Sectors().size(), 110u);
    // The name with a blank is hashed whole.
    EXPECT_TRUE(reader.Sectors().contains(Utils::Helper::GetDeterministicHashCode("alliance buildings")));
    EXPECT_TRUE(reader.Sectors().contains(Utils::Helper::GetDeterministicHashCode("ef")));
}

TEST(DictionaryRootTest, ABinaryFileWithoutASectorFailsTheParse)
{
    auto file = EmptyBinaryFile({"faireTasks"});
    Dictionary root;
    EXPECT_EQ(ErrorOf([&] { root.ParseBinary(file); }),
              "can't parse dictionary -> BinaryEntryReader.LoadSerializableEntities: error when parse "
              "faireTasks -> "
              "no sector under the key " +
                  std::to_string(Utils::Helper::GetDeterministicHashCode("faireTasks")));
    // The other groups loaded.
    EXPECT_TRUE(root.Buildings().IsLoaded());
}

TEST(DictionaryRootTest, TheFirstFailedGroupInListOrderIsReported)
{
    // "items" loads in group 7, "researches" in group 3.
    auto file = EmptyBinaryFile({"items", "researches"});
    Dictionary root;
    EXPECT_THAT(
        ErrorOf([&] { root.ParseBinary(file); }),
        testing::StartsWith("can't parse dictionary -> BinaryEntryReader.LoadEntitiesWithSerializer: error "
                            "when parse researches -> "));
}

TEST(DictionaryRootTest, AJsonFileWithoutAMemberHasAnEmptyTable)
{
    auto root = ParsedJson(R"({"version": 2})");
    EXPECT_EQ(root->Version(), 2);
    EXPECT_EQ(root->FairTasks().Count(), 0);
    EXPECT_NE(root->ClientSettings(), nullptr);
}

TEST(DictionaryRootTest, AHeaderErrorIsRaisedAsItIsAndLeavesTheBytes)
{
    std::vector<uint8_t> file{5, 0};
    Dictionary root;
    EXPECT_EQ(ErrorOf([&] { root.ParseBinary(file); }), "end of data: 1 bytes needed at offset 2, 0 left");
    EXPECT_EQ(file.size(), 2u);
}

TEST(DictionaryRootTest, MalformedJsonIsRaisedAsItIsAndLeavesTheText)
{
    std::string text = R"({"version": 1}})";
    Dictionary root;
    EXPECT_THAT(ErrorOf([&] { root.ParseJson(text); }), testing::StartsWith("JSON Parse: "));
    EXPECT_FALSE(text.empty());
    std::vector<uint8_t> bytes{'[', '1', ']'};
    EXPECT_THAT(ErrorOf([&] { root.ParseJson(bytes); }), testing::HasSubstr("not an object"));
    // Parsed text is dropped.
    std::string good = R"({"version": 1})";
    Dictionary other;
    other.ParseJson(good);
    EXPECT_TRUE(good.empty());
}

TEST(DictionaryRootTest, ARootIsParsedOnce)
{
    auto file = EmptyBinaryFile();
    Dictionary root;
    root.ParseBinary(file);
    EXPECT_EQ(root.Version(), 3);
    std::string again = R"({"version": 4})";
    EXPECT_EQ(ErrorOf([&] { root.ParseJson(again); }), "SpecialObjectContainer(clientSettings) loaded");
    EXPECT_EQ(root.Version(), 4);
}

TEST(DictionaryRootTest, InlineLoadingLoadsTheSameTables)
{
    const auto text = Fixture("sample.json");
    auto pooled = ParsedJson(text);
    DictionaryAttributes::TryUseThreads = false;
    auto inlined = ParsedJson(text);
    EXPECT_EQ(ToHex(BinaryFile(*inlined)), ToHex(BinaryFile(*pooled)));
}

TEST(DictionaryRootTest, LoadingTimesAreKeptByGroup)
{
    std::string text = R"({})";
    LoadingTimes times;
    Dictionary root;
    root.ParseJson(text, std::nullopt, &times);
    EXPECT_EQ(times.Snapshot().size(), 14u);
}

// ---- Roots of two groups, to watch the parse wait --------------------------------------------------

class TwoGroupRoot : public DictionaryBase
{
public:
    SerializableCollectionEntry<int32_t, TestRecords::Unit> failing{"missing"};
    SerializableCollectionEntry<int32_t, TestRecords::Unit> slow{"units"};
    std::function<void()> beforeSlow;
    std::function<void()> afterSlow;

    std::vector<IDictionaryEntry*> GetEntries() override { return {&failing, &slow}; }

protected:
    LoadingThreads CreateLoadingThreads(TimePoint startTime, LoadingTimes* loadingTimes) override
    {
        LoadingThreads threads;
        threads.push_back(CreateThread(0, startTime, loadingTimes, [this] { failing.Load(); }));
        threads.push_back(CreateThread(1, startTime, loadingTimes,
                                       [this]
                                       {
                                           beforeSlow();
                                           try
                                           {
                                               slow.Load();
                                           }
                                           catch (...)
                                           {
                                               afterSlow();
                                               throw;
                                           }
                                           afterSlow();
                                       }));
        return threads;
    }
};

std::vector<uint8_t> UnitsFile()
{
    BinarySerializingContext context;
    BinaryEntryWriter writer(context);
    Serialization::OrderedMap<int32_t, std::shared_ptr<TestRecords::Unit>> units;
    units.insert_or_assign(1, std::make_shared<TestRecords::Unit>());
    writer.WriteSerializableEntities<uint8_t>("units", units);
    return writer.GetAllBytes();
}

// A failed group does not end the parse while a later group still loads from the reader: the
// later one would read from a released reader, and from a root its loader may drop.
TEST(DictionaryRootTest, TheParseEndsOnlyAfterEveryGroup)
{
    TwoGroupRoot root;
    std::mutex mutex;
    std::condition_variable changed;
    bool parseEnded = false;
    bool groupEnded = false;
    bool sawParseEnded = true;
    root.beforeSlow = [&]
    {
        // Waits, bounded, for the parse to end first.
        std::unique_lock lock(mutex);
        sawParseEnded = changed.wait_for(lock, std::chrono::milliseconds(200), [&] { return parseEnded; });
    };
    root.afterSlow = [&]
    {
        std::lock_guard lock(mutex);
        groupEnded = true;
        changed.notify_all();
    };
    auto file = UnitsFile();
    const std::string error = ErrorOf([&] { root.ParseBinary(file); });
    {
        std::unique_lock lock(mutex);
        parseEnded = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(5), [&] { return groupEnded; });
    }
    EXPECT_THAT(error,
                testing::StartsWith("can't parse dictionary -> BinaryEntryReader.LoadSerializableEntities: "
                                    "error when parse missing"));
    EXPECT_FALSE(sawParseEnded);
    EXPECT_TRUE(root.slow.IsLoaded());
}

// ---- What readers hand on besides the tables belongs to one parse ----------------------------------

class IconsRecord : public DictionaryInfo::ISerializable
{
public:
    int32_t Id = 0;
    std::string Icon;

    template <class V>
    void Describe(V& v)
    {
        v.Int(Id, Serialization::Form::U8, "i", "Id");
        v.String(Icon, "icon");
        if constexpr (V::IsReading)
            v.Context()->template GetShared<DictionaryLoadState>()->SetEmptyLocationIcons({{1, Icon}});
    }
    SERIALIZABLE_RECORD(IconsRecord)
};

class IconsRoot : public DictionaryBase
{
public:
    SerializableCollectionEntry<int32_t, IconsRecord> locations{"locations"};

    std::vector<IDictionaryEntry*> GetEntries() override { return {&locations}; }

protected:
    LoadingThreads CreateLoadingThreads(TimePoint startTime, LoadingTimes* loadingTimes) override
    {
        LoadingThreads threads;
        threads.push_back(CreateThread(0, startTime, loadingTimes, [this] { locations.Load(); }));
        return threads;
    }
};

TEST(DictionaryRootTest, EachParseKeepsItsOwnLocationIcons)
{
    IconsRoot first;
    std::string firstText = R"({"locations": [{"i": 1, "icon": "first"}]})";
    first.ParseJson(firstText);
    IconsRoot second;
    std::string secondText = R"({"locations": [{"i": 1, "icon": "second"}]})";
    second.ParseJson(secondText);
    EXPECT_EQ(first.LoadState().EmptyLocationIcons().at(1), "first");
    EXPECT_EQ(second.LoadState().EmptyLocationIcons().at(1), "second");
}
}  // namespace

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordHelpers.h"
#include "TestRecords.h"
#include "dictionary/core/DependedCollection.h"
#include "dictionary/core/JsonEntryReader.h"
#include "dictionary/core/SerializableCollectionEntry.h"
#include "dictionary/core/SerializableObjectEntry.h"
#include "dictionary/core/SpecialObjectEntry.h"

namespace
{
using namespace RecordHelpers;
using DictionaryInfo::DependedCollection;
using DictionaryInfo::JsonEntryReader;
using DictionaryInfo::SerializableCollectionEntry;
using DictionaryInfo::SpecialObjectEntry;
using TestRecords::RequirementSerializer;
using TestRecords::Unit;

// A JSON reader that counts its disposals and can run something while a reference is given back.
class CountingReader : public JsonEntryReader
{
public:
    explicit CountingReader(const std::string& json) : JsonEntryReader(Json(json)) {}

    int32_t DecrementReferences() override
    {
        const int32_t left = JsonEntryReader::DecrementReferences();
        if (auto hook = std::exchange(WhileGivingBack, nullptr))
            hook();
        return left;
    }

    void Dispose() override
    {
        ++Disposals;
        JsonEntryReader::Dispose();
    }

    std::function<void()> WhileGivingBack;
    int Disposals = 0;
};

using Units = SerializableCollectionEntry<int32_t, Unit>;

std::shared_ptr<CountingReader> UnitsReader()
{
    return std::make_shared<CountingReader>(
        R"({"units": [{"i": 5, "n": "a"}, {"i": 7, "n": "b"}, {"i": 5, "n": "c"}], "others": [{"i": 1}]})");
}

TEST(LazyTableTest, FileOrderAndALaterValueOfAKey)
{
    Units units("units");
    units.SetReader(UnitsReader());
    std::vector<int32_t> keys;
    for (const auto& [id, unit] : units)
        keys.push_back(id);
    EXPECT_EQ(keys, (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(units[5]->Name, "c");
    std::vector<std::string> names;
    for (const auto& unit : units.Values())
        names.push_back(unit->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b"}));
}

TEST(LazyTableTest, AMissingKey)
{
    Units units("units");
    units.SetReader(UnitsReader());
    std::shared_ptr<Unit> unit = std::make_shared<Unit>();
    EXPECT_FALSE(units.TryGetValue(6, unit));
    EXPECT_EQ(unit, nullptr);
    EXPECT_TRUE(units.TryGetValue(7, unit));
    EXPECT_EQ(unit->Name, "b");
    EXPECT_FALSE(units.ContainsKey(6));
    EXPECT_THROW(units[6], std::out_of_range);
}

TEST(LazyTableTest, EveryReadLoadsFirst)
{
    using Read = std::function<void(const Units&)>;
    for (const Read& read :
         std::vector<Read>{[](const Units& u) { EXPECT_EQ(u.Count(), 2); },
                           [](const Units& u) { EXPECT_EQ(std::ranges::distance(u.Keys()), 2); },
                           [](const Units& u) { EXPECT_EQ(std::ranges::distance(u.Values()), 2); },
                           [](const Units& u) { EXPECT_NE(u.begin(), u.end()); },
                           [](const Units& u)
                           {
                               EXPECT_TRUE(u.ContainsKey(5));
                           }})
    {
        Units units("units");
        auto reader = UnitsReader();
        units.SetReader(reader);
        EXPECT_FALSE(units.IsLoaded());
        read(units);
        EXPECT_TRUE(units.IsLoaded());
        // The entry gave its reference back, the last one, so the reader is gone.
        EXPECT_EQ(reader->ReferencesCount(), 0);
        EXPECT_EQ(reader->Disposals, 1);
    }
}

TEST(LazyTableTest, NothingToLoadFrom)
{
    Units units("units");
    EXPECT_THROW(units.Count(), std::logic_error);
    units.SetReader(UnitsReader());
    EXPECT_EQ(units.Count(), 2);
    units.Dispose();
    EXPECT_FALSE(units.IsLoaded());
    EXPECT_THROW(units.Count(), std::logic_error);
}

TEST(LazyTableTest, AFailedLoadKeepsTheReaderAndTriesAgain)
{
    Units units("units");
    auto reader = std::make_shared<CountingReader>(R"({"units": 5})");
    units.SetReader(reader);
    EXPECT_THROW(units.Count(), std::exception);
    EXPECT_FALSE(units.IsLoaded());
    EXPECT_EQ(reader->ReferencesCount(), 1);
    EXPECT_THROW(units.Load(), std::exception);
    EXPECT_EQ(reader->Disposals, 0);
}

TEST(LazyTableTest, LoadedIsRaisedOnceAfterTheReaderIsGivenBack)
{
    Units units("units");
    auto reader = UnitsReader();
    units.SetReader(reader);
    int raised = 0;
    int32_t referencesWhenRaised = -1;
    units.AddLoaded(
        [&]
        {
            ++raised;
            referencesWhenRaised = reader->ReferencesCount();
        });
    const uint64_t removed = units.AddLoaded([&] { raised += 100; });
    units.RemoveLoaded(removed);
    units.Load();
    units.Count();
    units.Load();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(referencesWhenRaised, 0);
    // Added after the load: not called, not even by later reads.
    units.AddLoaded([&] { raised += 10; });
    units.Count();
    EXPECT_EQ(raised, 1);
}

TEST(LazyTableTest, ASingleObjectRaisesLoadedBeforeGivingTheReaderBack)
{
    SpecialObjectEntry<RequirementSerializer> object("heroLevel");
    auto reader = std::make_shared<CountingReader>(R"({"t": 11, "l": 4})");
    object.SetReader(reader);
    int32_t referencesWhenRaised = -1;
    object.AddLoaded([&] { referencesWhenRaised = reader->ReferencesCount(); });
    ASSERT_NE(object.Value(), nullptr);
    EXPECT_EQ(referencesWhenRaised, 1);
    EXPECT_EQ(reader->ReferencesCount(), 0);
}

TEST(LazyTableTest, ASingleObjectThatReadsAsNothing)
{
    SpecialObjectEntry<RequirementSerializer> object("x");
    object.SetReader(std::make_shared<CountingReader>(R"({"t": 9})"));
    int raised = 0;
    object.AddLoaded([&] { ++raised; });
    EXPECT_EQ(object.Value(), nullptr);
    EXPECT_EQ(raised, 1);
    // The reader has been given back: nothing to load from any more.
    EXPECT_THROW(object.Value(), std::exception);
    EXPECT_FALSE(object.IsLoaded());
}

TEST(LazyTableTest, ALoadedSingleObjectRefusesAnotherReader)
{
    SpecialObjectEntry<RequirementSerializer> object("clientSettings");
    object.SetReader(std::make_shared<CountingReader>(R"({"t": 11})"));
    object.Load();
    EXPECT_EQ(ErrorOf([&] { object.SetReader(std::make_shared<CountingReader>("{}")); }),
              "SpecialObjectContainer(clientSettings) loaded");
    // A loaded table takes one and keeps it unused.
    Units units("units");
    units.SetReader(UnitsReader());
    units.Load();
    auto second = UnitsReader();
    units.SetReader(second);
    units.Load();
    EXPECT_EQ(second->ReferencesCount(), 1);
}

TEST(LazyTableTest, TwoReadersOnOneEntryTakeTwoReferencesAndALoadGivesBackOne)
{
    Units units("units");
    auto reader = UnitsReader();
    units.SetReader(reader);
    units.SetReader(reader);
    EXPECT_EQ(reader->ReferencesCount(), 2);
    units.Load();
    EXPECT_EQ(reader->ReferencesCount(), 1);
    EXPECT_EQ(reader->Disposals, 0);
}

// The entry whose release takes the count to 0 disposes the reader, and only that one: the
// other releases the reference before it, but sees the count drop to 0 before it looks.
TEST(LazyTableTest, OnlyTheLastReleaseDisposesTheReader)
{
    Units first("units");
    Units second("others");
    auto reader = UnitsReader();
    first.SetReader(reader);
    second.SetReader(reader);
    // While the first entry gives its reference back, the second one loads and gives back the last.
    reader->WhileGivingBack = [&]
    {
        second.Load();
    };
    first.Load();
    EXPECT_TRUE(first.IsLoaded());
    EXPECT_TRUE(second.IsLoaded());
    EXPECT_EQ(reader->ReferencesCount(), 0);
    EXPECT_EQ(reader->Disposals, 1);
}

TEST(LazyTableTest, TextForms)
{
    EXPECT_EQ(Units("buildings").ToString(), "CollectionEntry<Int32, Unit>(buildings)");
    EXPECT_EQ((DependedCollection<int32_t, std::string>(
                   [] { return DependedCollection<int32_t, std::string>::Map(); })
                   .ToString()),
              "DependedCollection<Int32, String>");
    EXPECT_EQ(SpecialObjectEntry<RequirementSerializer>("platformPuzzle").ToString(),
              "SpecialObjectContainer(platformPuzzle)");
}

using Derived = DependedCollection<int32_t, int32_t>;

TEST(DependedCollectionTest, ACreatorThatFailsIsTriedAgain)
{
    int calls = 0;
    Derived table(
        [&]
        {
            if (++calls == 1)
                throw std::runtime_error("not yet");
            return Derived::Map{{1, 10}};
        });
    int raised = 0;
    table.AddLoaded([&] { ++raised; });
    EXPECT_THROW(table.Count(), std::runtime_error);
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_EQ(table[1], 10);
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(raised, 1);
    table.Dispose();
    EXPECT_THROW(table.Count(), std::logic_error);
    EXPECT_EQ(calls, 2);
}

// Two first reads at once build the table once: the second waits for the first. The first builder
// waits (bounded) for a second build to start; one that started would show as a second call.
TEST(DependedCollectionTest, FirstReadsFromTwoThreadsBuildOnce)
{
    std::mutex mutex;
    std::condition_variable changed;
    int calls = 0;
    Derived table(
        [&]
        {
            std::unique_lock lock(mutex);
            const int call = ++calls;
            changed.notify_all();
            if (call == 1)
                changed.wait_for(lock, std::chrono::milliseconds(200), [&] { return calls > 1; });
            return Derived::Map{{1, call}};
        });
    std::thread first([&] { table.Count(); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return calls >= 1; });
    }
    std::thread second([&] { EXPECT_EQ(table[1], 1); });
    first.join();
    second.join();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(table[1], 1);
}
}  // namespace

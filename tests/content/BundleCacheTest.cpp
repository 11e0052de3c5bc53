/*
 * Exercises the bundle cache against real files in a test folder: how it reads its index, hands
 * out bundles, finds and deletes files, and writes the index back. The cache becomes ready only
 * after a job has run, so tests wait for that before they use it, and any index or bundle file
 * they need is put on disk beforehand. Records map a bundle URL to a tag, and the tag decides the
 * file's path. The two index helpers here write and read the binary format on their own, so the
 * cache's output is checked against a separate reading of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/Guid.h"
#include "content/Bundle.h"
#include "content/BundleCache.h"
#include "content/ContentTestBase.h"
#include "content/IBundleUrl.h"
#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "platform/engine/Application.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"

using BundleCaching::Bundle;
using BundleCaching::BundleCache;
using BundleCaching::BundleState;
using BundleCaching::BundleUrl;
using ContentTests::ReadBytes;
using ContentTests::WriteBytes;
namespace fs = std::filesystem;

namespace
{
// One index entry; the tag comes before the URL in the file as well.
struct Record
{
    std::string tag;
    std::string url;
};

// Builds index bytes: a 16-bit count, then a tag and a URL for each record. The count is a
// separate argument so that a test can make it disagree with the records, for example 3 with only
// two records present.
std::vector<uint8_t> Index(int16_t count, const std::vector<Record>& records)
{
    Serialization::Binary::BinaryWriter writer(nullptr);
    writer.Write<int16_t>(count, "Count");
    for (const auto& record : records)
    {
        writer.WriteString(record.tag);
        writer.WriteString(record.url);
    }
    return writer.Bytes();
}

std::vector<Record> ReadIndex(const fs::path& path)
{
    const auto bytes = ReadBytes(path);
    Serialization::Binary::BinaryReader reader(bytes);
    // Widened to 32 bits for the loop. With a count of zero or less the loop doesn't run and the
    // result is empty.
    const int32_t count = reader.ReadInt16();
    std::vector<Record> records;
    for (int32_t i = 0; i < count; ++i)
    {
        Record record;
        record.tag = reader.ReadString();
        record.url = reader.ReadString();
        records.push_back(record);
    }
    return records;
}

class BundleCacheTest : public ContentTests::ContentTest
{
protected:
    // Gives the place where the cache keeps a tag's file: a folder named by the tag's first two
    // characters, then the whole tag. A tag "3fa8..." becomes "3f/3fa8....bundle", or "3f/3fa8..."
    // for a bundle that isn't an engine bundle.
    fs::path BundleFile(const std::string& tag, bool engine = true)
    {
        return CacheFolder() / tag.substr(0, 2) / (tag + (engine ? ".bundle" : ""));
    }
    // One byte is enough, because the tests that use this look at whether a file exists and not at
    // its content.
    void Touch(const fs::path& path) { WriteBytes(path, ContentTests::Bytes("x")); }
};

TEST_F(BundleCacheTest, EmptyCacheBecomesReadyAndGetWaitsForIt)
{
    ASSERT_TRUE(BundleCache::Create());
    auto* cache = BundleCache::Existing();
    BundleUrl url("a.bundle", "http://root/");
    // No job has run since Create, so the cache must refuse: Get gives null and Flush false. A
    // flush at this point would otherwise replace an index that hasn't been read yet.
    EXPECT_FALSE(cache->IsReady());
    EXPECT_EQ(cache->Get(&url), nullptr);
    EXPECT_FALSE(cache->Flush());
    ASSERT_TRUE(RunUntilJobs([cache] { return cache->IsReady(); }));

    EXPECT_TRUE(cache->Bundles().empty());
    EXPECT_EQ(BundleCache::CacheDir(), CacheFolder().string());
    // The cache is ready now, so null here comes from the missing address and, below, from the
    // empty name, not from the waiting state.
    EXPECT_EQ(cache->Get(nullptr), nullptr);
    BundleUrl empty("", "http://root/");
    EXPECT_EQ(cache->Get(&empty), nullptr);
    // A second Create reports success but keeps the existing instance.
    EXPECT_TRUE(BundleCache::Create());
    EXPECT_EQ(BundleCache::Instance(), cache);
}

TEST_F(BundleCacheTest, GetKeepsTheFirstRootAndTheIndexRoundTrips)
{
    auto* cache = ReadyCache();
    BundleUrl first("ui/main.bundle", "http://one/");
    BundleUrl second("ui/main.bundle", "http://two/");
    BundleUrl plain("data/list.txt", "http://two/");
    auto bundle = cache->Get(&first);
    ASSERT_TRUE(bundle);
    // Bundles are keyed by the URL without its root. The second address differs only in its root,
    // so it finds the same bundle, and the root given first stays.
    EXPECT_EQ(cache->Get(&second), bundle);
    EXPECT_EQ(bundle->UrlWithRoot(), "http://one/ui/main.bundle");
    EXPECT_TRUE(Bundle::IsValidTag(bundle->Tag));
    EXPECT_TRUE(bundle->IsEngineBundle);
    EXPECT_EQ(bundle->State, BundleState::Empty);
    auto plainBundle = cache->Get(&plain);
    // The name decides this: "list.txt" is no engine bundle, so its file has no ".bundle" ending.
    EXPECT_FALSE(plainBundle->IsEngineBundle);
    EXPECT_EQ(plainBundle->FilePath(), BundleFile(plainBundle->Tag, false).string());

    ASSERT_TRUE(cache->Flush());
    const auto records = ReadIndex(CacheFolder() / "info.bytes");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].tag, bundle->Tag);
    EXPECT_EQ(records[0].url, "ui/main.bundle");
    // The index is first written under this name, so a finished flush must leave none behind.
    EXPECT_FALSE(fs::exists(CacheFolder() / "info.bytes.tmp"));
}

TEST_F(BundleCacheTest, IndexRecordsBecomeBundlesLoadedWhenTheirFileExists)
{
    const std::string present = Guid::NewText();
    const std::string missing = Guid::NewText();
    // Must be on disk before ReadyCache, which reads the index while it makes the cache ready.
    // Only the first record gets a file, so the two differ in nothing but that.
    WriteBytes(CacheFolder() / "info.bytes", Index(2, {{present, "a.bundle"}, {missing, "b.bundle"}}));
    Touch(BundleFile(present));
    auto* cache = ReadyCache();

    ASSERT_EQ(cache->Bundles().size(), 2u);
    EXPECT_EQ(cache->Bundles().at("a.bundle")->State, BundleState::Loaded);
    EXPECT_EQ(cache->Bundles().at("b.bundle")->State, BundleState::Empty);
    // The index stores no root, so -1 marks a bundle whose root isn't known yet. The first Get
    // with an address fills it in, as the end of this test shows.
    EXPECT_EQ(cache->Bundles().at("a.bundle")->UrlRootIndex, -1);
    EXPECT_TRUE(cache->IsCached("a.bundle"));
    EXPECT_FALSE(cache->IsCached("b.bundle"));
    EXPECT_FALSE(cache->IsCached("c.bundle"));

    BundleUrl url("a.bundle", "http://root/");
    EXPECT_EQ(cache->Get(&url)->UrlRoot(), "http://root/");
}

TEST_F(BundleCacheTest, CountOfZeroOrLessMeansNoRecords)
{
    for (const int16_t count : {int16_t{0}, int16_t{-1}, int16_t{-32768}})
    {
        // A valid record follows the count each time, so a reader that ignored the count, or took
        // -1 as unsigned, would show up as a bundle in the map.
        WriteBytes(CacheFolder() / "info.bytes", Index(count, {{Guid::NewText(), "a.bundle"}}));
        auto* cache = ReadyCache();
        ASSERT_NE(cache, nullptr);
        EXPECT_TRUE(cache->Bundles().empty()) << count;
        // The cache is a single instance, so it has to be gone at once for the next pass to create
        // a new one and read the new index.
        Engine::Object::DestroyImmediate(cache->Owner());
        EXPECT_FALSE(BundleCache::HasInstance());
    }
}

TEST_F(BundleCacheTest, DamagedIndexKeepsTheRecordsBeforeTheDamage)
{
    const std::string tag = Guid::NewText();
    // The count promises three records but only two are written. Cutting three bytes off the end
    // below then breaks the second, so one whole record is left.
    const auto whole = Index(3, {{tag, "a.bundle"}, {Guid::NewText(), "b.bundle"}});
    // The second record ends inside its URL, the third is missing.
    WriteBytes(CacheFolder() / "info.bytes", std::vector<uint8_t>(whole.begin(), whole.end() - 3));
    auto* cache = ReadyCache();

    ASSERT_EQ(cache->Bundles().size(), 1u);
    EXPECT_EQ(cache->Bundles().at("a.bundle")->Tag, tag);
    // The surviving record alone isn't enough: the damage must be logged as an error too.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "damaged"));
}

TEST_F(BundleCacheTest, LegacyJsonIndexIsReadAndReplacedByTheBinaryOne)
{
    const std::string tag = Guid::NewText();
    WriteBytes(CacheFolder() / "info.json",
               ContentTests::Bytes(R"({"bundles":[{"tag":")" + tag + R"(","url":"old.bundle"}],"other":1})"));
    auto* cache = ReadyCache();
    ASSERT_EQ(cache->Bundles().size(), 1u);
    EXPECT_EQ(cache->Bundles().at("old.bundle")->Tag, tag);

    // Reading the JSON index leaves it in place; it's the flush that writes info.bytes and removes
    // info.json.
    ASSERT_TRUE(cache->Flush());
    EXPECT_FALSE(fs::exists(CacheFolder() / "info.json"));
    EXPECT_EQ(ReadIndex(CacheFolder() / "info.bytes").size(), 1u);
}

// A tag becomes a path the cache deletes under; a tampered index must not reach outside.
TEST_F(BundleCacheTest, ForeignTagsAreSkippedSoNothingOutsideTheCacheIsDeleted)
{
    // The cache two levels down, so that "../../x" under its short-tag folder ".." names a file
    // in the test's own folder: <data>/a/b/bundleCache/../../../x is <data>/x.
    const fs::path data = driver.DataPath() / "a" / "b";
    // The folders must exist and the data path must be set before the cache is made, since the
    // cache takes its folder from that path.
    fs::create_directories(data);
    Engine::Application::SetPersistentDataPath(data.string());
    const fs::path folder = data / "bundleCache";
    const fs::path sentinel = driver.DataPath() / "x.bundle";
    const fs::path plainSentinel = driver.DataPath() / "x";
    Touch(sentinel);
    Touch(plainSentinel);
    const std::string good = Guid::NewText();
    // The first two records aim at one sentinel each, because the URL's ending decides whether
    // ".bundle" is added to the tag. The third has the shape of a GUID but upper-case letters,
    // which a valid tag may not have. Only the fourth may be kept.
    WriteBytes(folder / "info.bytes", Index(4, {{"../../x", "evil.bundle"},
                                                {"../../x", "evil.txt"},
                                                {"ABCDEF01-0000-0000-0000-000000000000", "upper.bundle"},
                                                {good, "good.bundle"}}));
    Touch(folder / good.substr(0, 2) / (good + ".bundle"));
    auto* cache = ReadyCache();
    ASSERT_EQ(BundleCache::CacheDir(), folder.string());

    EXPECT_EQ(cache->Bundles().size(), 1u);
    EXPECT_TRUE(cache->Bundles().contains("good.bundle"));
    // A skipped record is named by its URL in the error log, so that it can be found.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "evil.bundle"));

    // Remove of every known bundle, the lost-file scan and the wipe leave the sentinels alone.
    for (const auto& [url, bundle] : BundleCache::BundleMap(cache->Bundles()))
        cache->Remove(bundle);
    for (const auto& path : cache->GetLostFiles())
        fs::remove(path);
    cache->ClearCacheFolder();
    EXPECT_TRUE(fs::exists(sentinel));
    EXPECT_TRUE(fs::exists(plainSentinel));
}

// The lost-file scan does not follow a linked folder out of the cache.
TEST_F(BundleCacheTest, LostFilesAreOrphanedBundleFilesOnly)
{
    // Of the files made below only the orphan may be reported: it lies in a two-character folder,
    // ends in ".bundle" and has a tag the index doesn't know. Each of the others breaks one of
    // these conditions or is reached through a link.
    const std::string known = Guid::NewText();
    const std::string orphan = Guid::NewText();
    WriteBytes(CacheFolder() / "info.bytes", Index(1, {{known, "known.bundle"}}));
    Touch(BundleFile(known));
    Touch(BundleFile(orphan));
    // An unknown tag without the ".bundle" ending isn't counted as lost.
    Touch(BundleFile(Guid::NewText(), false));
    Touch(CacheFolder() / "ab" / (orphan + ".bundle_download"));
    // The folder "_dynamic" is left out of the scan, even for a file with the right ending.
    Touch(CacheFolder() / "_dynamic" / "x.bundle");
    const fs::path outside = driver.DataPath() / "outside";
    Touch(outside / "y.bundle");
    // The name "zz" has two characters like a tag folder, so only the fact that it's a link keeps
    // y.bundle out of the result.
    fs::create_directory_symlink(outside, CacheFolder() / "zz");
    auto* cache = ReadyCache();

    EXPECT_EQ(cache->GetLostFiles(), std::vector<std::string>{BundleFile(orphan).string()});
}

TEST_F(BundleCacheTest, RemoveDeletesTheFileAndWeakRemoveOnlyForgets)
{
    auto* cache = ReadyCache();
    BundleUrl a("a.bundle", "r/");
    BundleUrl b("b.bundle", "r/");
    auto first = cache->Get(&a);
    auto second = cache->Get(&b);
    Touch(first->FilePath());
    Touch(second->FilePath());
    ASSERT_TRUE(cache->IsCached("a.bundle"));

    // Remove takes the bundle out of both maps, by URL and by tag, and deletes its file. The
    // shared pointer held here stays usable, and it must no longer claim a cached file, although
    // IsCached was true just before.
    cache->Remove(first);
    EXPECT_FALSE(fs::exists(first->FilePath()));
    EXPECT_FALSE(cache->Bundles().contains("a.bundle"));
    EXPECT_FALSE(cache->BundleTags().contains(first->Tag));
    EXPECT_FALSE(first->IsFileCached());

    // WeakRemove forgets the bundle but returns its path, which leaves the file to the caller. As
    // its tag is now unknown, the same file turns up in the lost-file scan below.
    EXPECT_EQ(cache->WeakRemove(second), second->FilePath());
    EXPECT_TRUE(fs::exists(second->FilePath()));
    EXPECT_FALSE(cache->Bundles().contains("b.bundle"));
    EXPECT_EQ(cache->GetLostFiles(), std::vector<std::string>{second->FilePath()});
}

TEST_F(BundleCacheTest, WipeEmptiesTheFolderAndWritesAnEmptyIndex)
{
    auto* cache = ReadyCache();
    BundleUrl a("a.bundle", "r/");
    auto bundle = cache->Get(&a);
    Touch(bundle->FilePath());
    Touch(CacheFolder() / "_dynamic" / "123");
    // Puts a one-record index on disk, so that the empty one read at the end must come from the
    // wipe.
    ASSERT_TRUE(cache->Flush());

    cache->ClearCacheFolder();

    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Deleting old resources and cache cleaning!"));
    EXPECT_FALSE(fs::exists(bundle->FilePath()));
    EXPECT_FALSE(fs::exists(CacheFolder() / "_dynamic"));
    // The cache stays usable after a wipe, with no need to create it again.
    EXPECT_TRUE(cache->IsReady());
    EXPECT_FALSE(cache->IsCached("a.bundle"));
    EXPECT_EQ(ReadIndex(CacheFolder() / "info.bytes").size(), 0u);
}

TEST_F(BundleCacheTest, FailedIndexWriteLeavesTheOldIndexReadable)
{
    auto* cache = ReadyCache();
    BundleUrl a("a.bundle", "r/");
    cache->Get(&a);
    ASSERT_TRUE(cache->Flush());
    // The bytes of the one-record index, to show that a failed flush doesn't change a single one
    // of them.
    const auto before = ReadBytes(CacheFolder() / "info.bytes");

    BundleUrl b("b.bundle", "r/");
    cache->Get(&b);
    // The temporary file cannot be made: a folder stands in its place.
    fs::create_directory(CacheFolder() / "info.bytes.tmp");
    EXPECT_FALSE(cache->Flush());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Bundle cache index not written"));
    EXPECT_EQ(ReadBytes(CacheFolder() / "info.bytes"), before);
    EXPECT_EQ(ReadIndex(CacheFolder() / "info.bytes").size(), 1u);

    // With the obstacle gone the same flush succeeds and writes both bundles, so the failure lost
    // nothing that was held in memory.
    fs::remove(CacheFolder() / "info.bytes.tmp");
    EXPECT_TRUE(cache->Flush());
    EXPECT_EQ(ReadIndex(CacheFolder() / "info.bytes").size(), 2u);
}

// More bundles than the 16-bit count holds: the first 32767 are kept, not a negative count that
// would forget the whole cache.
TEST_F(BundleCacheTest, IndexOverTheCountLimitKeepsTheFirstRecords)
{
    auto* cache = ReadyCache();
    // Makes 32770 bundles, b0 to b32769, three more than the index can count.
    for (int i = 0; i < BundleCache::MaxIndexRecords + 3; ++i)
    {
        BundleUrl url("b" + std::to_string(i) + ".txt", "r/");
        cache->Get(&url);
    }
    ASSERT_TRUE(cache->Flush());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "32767"));
    const auto records = ReadIndex(CacheFolder() / "info.bytes");
    ASSERT_EQ(records.size(), static_cast<size_t>(BundleCache::MaxIndexRecords));
    EXPECT_EQ(records.front().url, "b0.txt");
    // Records are written in the order in which the bundles were first asked for, so b32767,
    // b32768 and b32769 are the ones dropped.
    EXPECT_EQ(records.back().url, "b32766.txt");
}

// The preloader's parallel scan asks from several threads at once while nothing changes the maps;
// each bundle remembers the answer the same way whichever thread fills it.
TEST_F(BundleCacheTest, IsCachedFromSeveralThreadsAtOnce)
{
    auto* cache = ReadyCache();
    for (int i = 0; i < 200; ++i)
    {
        BundleUrl url("b" + std::to_string(i) + ".bundle", "r/");
        auto bundle = cache->Get(&url);
        // Every second bundle gets a file, so each thread must count 100 of the 200.
        if (i % 2 == 0)
            Touch(bundle->FilePath());
    }
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized, so the references they hold stay valid.
    // Each thread adds only to its own element, so no lock is needed.
    std::vector<int> cached(4, 0);
    for (size_t t = 0; t < cached.size(); ++t)
    {
        // The thread number is copied into the lambda, because the loop changes t while earlier
        // threads are still running.
        threads.emplace_back(
            [cache, &cached, t]
            {
                for (int i = 0; i < 200; ++i)
                    cached[t] += cache->IsCached("b" + std::to_string(i) + ".bundle") ? 1 : 0;
            });
    }
    // All threads must have ended before the counts are read, and before the vector goes out of
    // scope.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(cached, std::vector<int>(4, 100));
}

TEST_F(BundleCacheTest, NativeCacheListFromThePackagedResources)
{
    WriteBytes(driver.DataPath() / "packaged" / "android" / "cacheList.json",
               ContentTests::Bytes(R"({"list":["ui_main","fonts"]})"));
    Engine::Resources::SetRoot(driver.DataPath() / "packaged");
    auto* cache = ReadyCache();
    // The list holds bare names. The lookup drops the folder and the ".bundle" ending and ignores
    // case, so "bundles/UI_Main.bundle" matches "ui_main".
    EXPECT_TRUE(cache->IsNativeCached("bundles/UI_Main.bundle"));
    EXPECT_TRUE(cache->IsNativeCached("fonts"));
    EXPECT_FALSE(cache->IsNativeCached("bundles/other.bundle"));
}

TEST(BundleCacheStaticTest, FixPath)
{
    // Backslashes become slashes, letters are lowered, non-ASCII ones included, and "resources/"
    // is put in front unless the path already starts with "resources". That test comes before the
    // lowering and respects case, so "Resources/UI" gets a second prefix. It also doesn't ask for
    // a slash after the word, so "resourcesX\Y" gets none.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"UI\\Main", "resources/ui/main"},
        {"resources/UI", "resources/ui"},
        {"Resources/UI", "resources/resources/ui"},
        {"resourcesX\\Y", "resourcesx/y"},
        {"", "resources/"},
        {"Ünï/ÇÄ", "resources/ünï/çä"},
    };
    for (const auto& [path, fixed] : cases)
    {
        EXPECT_EQ(BundleCache::FixPath(path), fixed) << path;
        // The overload that takes a pointer changes the string itself and must agree with the one
        // that returns a copy.
        std::string inPlace = path;
        BundleCache::FixPath(&inPlace);
        EXPECT_EQ(inPlace, fixed);
    }
}
}  // namespace

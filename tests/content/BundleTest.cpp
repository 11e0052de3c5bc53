/*
 * Takes bundles through loading, preloading and unloading, from the packaged folder, from a local
 * cache file and from the loopback server. A fixture test gets a bundle from the cache, puts its
 * bytes in one of those places and starts loads whose callbacks append "name:state" to one shared
 * list. Opening and downloading end in later frames, so the tests run frames until that list or
 * the bundle state shows the result. The order and number of the entries count as much as the
 * states in them. One test without the fixture covers names, paths and tags.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/Bundle.h"
#include "content/BundleCache.h"
#include "content/ContentTestBase.h"
#include "content/IBundleUrl.h"
#include "platform/engine/Resources.h"
#include "platform/io/ZipBundle.h"
#include "platform/io/ZipBundleWriter.h"
#include "support/ContentFixture.h"

using BundleCaching::Bundle;
using BundleCaching::BundleState;
using BundleCaching::BundleUrl;
using TestSupport::ContentFixture;
namespace fs = std::filesystem;

namespace
{
class BundleTest : public ContentTests::ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        cache = ReadyCache();
        payload = ContentFixture::Bundle({{"a.json", "{}"}});
        // Nothing is written here yet, so a bundle counts as packaged only in tests that put a
        // file below this folder.
        Engine::Resources::SetRoot(driver.DataPath() / "packaged");
    }

    std::shared_ptr<Bundle> Get(const std::string& url)
    {
        BundleUrl address(url, server.Root(), -1);
        return cache->Get(&address);
    }

    // The name is captured by value because the callback can run many frames later. The state is
    // read when the callback runs, so an entry shows the state at the answer and not at the
    // request.
    Bundle::Callback Record(const std::string& name)
    {
        return [this, name](const std::shared_ptr<Bundle>& bundle)
        {
            calls.push_back(name + ":" + BundleStateName(bundle->State));
        };
    }

    BundleCaching::BundleCache* cache = nullptr;
    std::vector<uint8_t> payload;
    std::vector<std::string> calls;
};

TEST(BundleNamesTest, ShortTagLocalPathAndResourcePath)
{
    // A tag needs more than two characters to give its first two: "abc" gives "ab", while "ab"
    // still gives the "__" placeholder.
    EXPECT_EQ(Bundle::GetShortTag(""), "__");
    EXPECT_EQ(Bundle::GetShortTag("a"), "__");
    EXPECT_EQ(Bundle::GetShortTag("ab"), "__");
    EXPECT_EQ(Bundle::GetShortTag("abc"), "ab");
    // The folder is static, so it has to be set before the paths are asked for. The short tag
    // becomes a subfolder, here "ab" for "abcd".
    BundleCaching::BundleCache::SetCacheDir("/c/bundleCache");
    EXPECT_EQ(Bundle::GetLocalFilePath("abcd", true), "/c/bundleCache/ab/abcd.bundle");
    EXPECT_EQ(Bundle::GetLocalFilePath("abcd", false), "/c/bundleCache/ab/abcd");
    Bundle bundle;
    // Only the ending after the last dot goes; the dot in the folder "v1.2" must survive.
    bundle.Url = "ui/v1.2/main.bundle";
    EXPECT_EQ(bundle.GetInternalResourcePath(), "ui/v1.2/main");
    bundle.Url = "plain";
    EXPECT_EQ(bundle.GetInternalResourcePath(), "plain");
    bundle.Tag = "t";
    bundle.State = BundleState::Error;
    EXPECT_EQ(bundle.ToString(), "Url:'plain', Tag:'t', State:'Error'");
    // Both questions are also answered with true in the Error state, so they mean that the step is
    // over, not that it succeeded.
    EXPECT_TRUE(bundle.IsLoaded());
    EXPECT_TRUE(bundle.IsCreated());
    EXPECT_TRUE(Bundle::IsValidTag("0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0"));
    // Rejected are upper-case digits, a relative path, a last group of 11 digits instead of 12,
    // and the empty tag.
    for (const char* tag :
         {"0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0", "../../x", "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f", ""})
        EXPECT_FALSE(Bundle::IsValidTag(tag)) << tag;
}

TEST_F(BundleTest, PreloadOfAPackagedBundleAnswersLoadedWithoutOpeningOrDownloading)
{
    // The resource is looked up without the bundle ending, so "ui/main.bundle" is found as
    // "ui/main.bytes" below the packaged folder.
    ContentTests::WriteBytes(driver.DataPath() / "packaged" / "ui" / "main.bytes", payload);
    auto bundle = Get("ui/main.bundle");
    bundle->Load(true, Record("preload"));
    // No frame has run since Load, so the callback must have been called inside it.
    EXPECT_EQ(calls, std::vector<std::string>{"preload:Loaded"});
    EXPECT_FALSE(bundle->EngineBundle);
    EXPECT_TRUE(bundle->IsInResources());

    bundle->Load(false, Record("load"));
    ASSERT_TRUE(RunUntilJobs([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls[1], "load:Created");
    ASSERT_TRUE(bundle->EngineBundle);
    EXPECT_EQ(bundle->EngineBundle->GetAllAssetNames(), std::vector<std::string>{"a.json"});
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(BundleTest, FullLoadOfAPlainFileEndsCreatedWithoutAnEngineBundle)
{
    server.Serve("data/list.txt", std::string("plain text"));
    auto bundle = Get("data/list.txt");
    bundle->Load(false, Record("load"));
    ASSERT_TRUE(RunUntilHttp([&] { return !calls.empty(); }));
    // Created is reached although there is nothing to open, so code that sees this state still has
    // to check EngineBundle for null.
    EXPECT_EQ(calls, std::vector<std::string>{"load:Created"});
    EXPECT_FALSE(bundle->EngineBundle);
    EXPECT_EQ(ContentTests::ReadBytes(bundle->FilePath()), ContentTests::Bytes("plain text"));
}

TEST_F(BundleTest, LoadsWhileOneRunsShareItAndAreAnsweredInOrder)
{
    server.Serve("ui/main.bundle", payload);
    auto bundle = Get("ui/main.bundle");
    bundle->Load(false, Record("first"));
    bundle->Load(false, Record("second"));
    bundle->Load(true, Record("preload"));
    ASSERT_TRUE(RunUntilHttp([&] { return calls.size() == 3; }));
    // The preload joined a full load under way and therefore reports Created, not the Loaded it
    // would report by itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:Created", "second:Created", "preload:Created"}));
    EXPECT_EQ(server.RequestCount(), 1u);
    // A few more frames would bring out a callback that is answered twice.
    driver.RunFrames(3);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(BundleTest, PreloadWhileOpeningWaitsForTheOpen)
{
    auto bundle = Get("ui/main.bundle");
    ContentTests::WriteBytes(bundle->FilePath(), payload);
    bundle = Get("ui/main.bundle");
    bundle->Load(false, Record("load"));
    // The open has begun but not ended at this point, which is the only moment where the preload
    // below has something to wait for.
    ASSERT_TRUE(RunUntilJobs([&] { return bundle->State == BundleState::Creating; }));
    bundle->Load(true, Record("preload"));
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(RunUntilJobs([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"load:Created", "preload:Created"}));
}

TEST_F(BundleTest, LoadAfterAnUnloadWhileOpeningTakesThePendingOpenOver)
{
    ContentTests::WriteBytes(driver.DataPath() / "packaged" / "ui" / "main.bytes", payload);
    auto bundle = Get("ui/main.bundle");
    // A packaged bundle starts opening at once.
    bundle->Load(false, Record("first"));
    ASSERT_EQ(bundle->State, BundleState::Creating);
    bundle->Unload(true);
    EXPECT_EQ(bundle->State, BundleState::Empty);
    // Counted after the unload, so an equal count after the next load shows that no further
    // routine was started.
    const size_t disposing = cache->RunningRoutineCount();

    // The new load waits for the open under way instead of starting another: the routine that
    // would close it is gone.
    bundle->Load(false, Record("second"));
    EXPECT_EQ(bundle->State, BundleState::Creating);
    EXPECT_EQ(cache->RunningRoutineCount(), disposing);
    ASSERT_TRUE(RunUntilJobs([&] { return !calls.empty(); }));
    // The unload dropped the first callback for good; only the load that took over the open is
    // answered.
    EXPECT_EQ(calls, std::vector<std::string>{"second:Created"});
    ASSERT_TRUE(bundle->EngineBundle);
    EXPECT_FALSE(bundle->EngineBundle->IsUnloaded());
}

TEST_F(BundleTest, UnloadWhileOpeningClosesTheOpenOnceDone)
{
    auto bundle = Get("ui/main.bundle");
    ContentTests::WriteBytes(bundle->FilePath(), payload);
    bundle->Load(false, Record("first"));
    ASSERT_TRUE(RunUntilJobs([&] { return bundle->State == BundleState::Creating; }));
    bundle->Unload(true);
    driver.RunFrames(5);
    EXPECT_TRUE(calls.empty());
    // With no new load to take it over, the finished open is closed and its callback stays
    // unanswered. No routine may be left behind either.
    EXPECT_EQ(bundle->State, BundleState::Empty);
    EXPECT_FALSE(bundle->EngineBundle);
    EXPECT_EQ(cache->RunningRoutineCount(), 0u);

    bundle->Load(false, Record("second"));
    ASSERT_TRUE(RunUntilJobs([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<std::string>{"second:Created"});
    ASSERT_TRUE(bundle->EngineBundle);
    EXPECT_FALSE(bundle->EngineBundle->IsUnloaded());
}

TEST_F(BundleTest, DamagedLocalFileFailsAndStays)
{
    auto bundle = Get("ui/main.bundle");
    ContentTests::WriteBytes(bundle->FilePath(), ContentTests::Bytes("not a zip"));
    bundle->Load(false, Record("load"));
    ASSERT_TRUE(RunUntilJobs([&] { return !calls.empty(); }));
    // The server has no route for this bundle, and the error text names the local cache: the
    // unreadable file ends the load and is not replaced by a download.
    EXPECT_EQ(calls, std::vector<std::string>{"load:Error"});
    EXPECT_EQ(bundle->Error, "Failed to load from local cache");
    EXPECT_TRUE(fs::exists(bundle->FilePath()));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Failed to load cache resource: " + server.Root() +
                                                           "ui/main.bundle. Will try reload 'False'"));
}

TEST_F(BundleTest, LoadAfterAFailureStartsOverWithThePackagedResources)
{
    server.Route("ui/main.bundle", TestSupport::ContentServer::Status(404));
    auto bundle = Get("ui/main.bundle");
    bundle->Load(false, Record("first"));
    ASSERT_TRUE(RunUntilHttp([&] { return !calls.empty(); }));
    ASSERT_EQ(bundle->State, BundleState::Error);

    // The file appears only after the failure, so the second load can succeed only if it looks at
    // the packaged resources again instead of repeating the stored Error.
    ContentTests::WriteBytes(driver.DataPath() / "packaged" / "ui" / "main.bytes", payload);
    bundle->Load(false, Record("second"));
    ASSERT_TRUE(RunUntilJobs([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls[1], "second:Created");
    EXPECT_TRUE(bundle->Error.empty());
}

TEST_F(BundleTest, CallbackMayUnloadOrLoadAgain)
{
    auto bundle = Get("ui/main.bundle");
    ContentTests::WriteBytes(bundle->FilePath(), payload);
    bundle->Load(false,
                 [&](const std::shared_ptr<Bundle>& self)
                 {
                     calls.push_back("first");
                     // Unloading from inside a callback also drops the callbacks still queued
                     // behind it, so "dropped" never reaches the list.
                     self->Unload(true);
                 });
    bundle->Load(false, Record("dropped"));
    ASSERT_TRUE(RunUntilJobs([&] { return !calls.empty(); }));
    driver.RunFrames(3);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    // Unloading an opened bundle takes it back to Loaded, whereas unloading during the open leaves
    // it Empty.
    EXPECT_EQ(bundle->State, BundleState::Loaded);

    calls.clear();
    bundle->Load(true,
                 [&](const std::shared_ptr<Bundle>& self)
                 {
                     calls.push_back("preload");
                     self->Load(false, Record("inner"));
                 });
    // The preload answers inside Load, but the inner full load has to open the file first and is
    // answered some frames later.
    EXPECT_EQ(calls, std::vector<std::string>{"preload"});
    ASSERT_TRUE(RunUntilJobs([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls[1], "inner:Created");
}

// A streamed audio clip plays from its open bundle, which therefore stays open.
TEST_F(BundleTest, BundleWhoseFirstAssetStreamsIsNotUnloaded)
{
    IO::ZipBundleWriter writer;
    // The "streaming" mark on the first asset is what makes the unload below leave the bundle
    // open.
    writer.Add("music.ogg", {1, 2, 3}, false, "streaming");
    auto bundle = Get("sound/music.bundle");
    ContentTests::WriteBytes(bundle->FilePath(), *writer.Build());
    bundle->Load(false, Record("load"));
    ASSERT_TRUE(RunUntilJobs([&] { return !calls.empty(); }));
    ASSERT_TRUE(bundle->EngineBundle);
    bundle->Unload(true);
    EXPECT_EQ(bundle->State, BundleState::Created);
    EXPECT_FALSE(bundle->EngineBundle->IsUnloaded());
}
}  // namespace

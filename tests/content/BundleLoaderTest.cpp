/*
 * Downloads bundles from a local content server that can answer well, cut bodies short, stall or
 * redirect, and checks what ends up in the cache folder and in the bundle's state. Most tests go
 * through Bundle::Load, which downloads the file if it isn't there, checks it, moves it from a
 * temporary path into place and opens it. A failed download is tried up to three times while the
 * network counts as reachable. Time-outs follow the engine clock, which the tests move in steps of
 * their choosing, while the bytes travel in real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Bundle.h"
#include "content/BundleCache.h"
#include "content/BundleLoader.h"
#include "content/ContentTestBase.h"
#include "content/IBundleUrl.h"
#include "platform/io/ZipBundle.h"
#include "support/ContentFixture.h"

using BundleCaching::Bundle;
using BundleCaching::BundleLoader;
using BundleCaching::BundleState;
using BundleCaching::BundleUrl;
using TestSupport::ContentFixture;
using TestSupport::ContentServer;
namespace fs = std::filesystem;

namespace
{
// Gives each test a ready cache, a valid archive to serve and a count of the callbacks. Load
// callbacks point back at the fixture through this count.
class BundleLoaderTest : public ContentTests::ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        cache = ReadyCache();
        payload = ContentFixture::Bundle({{"data.json", std::string(4000, 'd')}, {"more.txt", "more"}});
    }

    // A full load of the bundle at `url` under the server's root; the callback's calls counted.
    std::shared_ptr<Bundle> Load(const std::string& url, int64_t size, std::string root = {})
    {
        // The size travels with the address and is what the loader holds the body against, so a
        // test can pass one that doesn't fit the payload.
        BundleUrl address(url, root.empty() ? server.Root() : root, size);
        auto bundle = cache->Get(&address);
        EXPECT_TRUE(bundle);
        if (bundle)
            bundle->Load(false, [this](const std::shared_ptr<Bundle>&) { ++answered; });
        return bundle;
    }

    bool RunUntilAnswered()
    {
        // Returns false if no callback came in time, so the tests assert on it before they look at
        // the result.
        return RunUntilHttp([this] { return answered > 0; });
    }

    bool Reported(const std::string& text) const { return log.Contains(Engine::LogType::Warning, text); }

    int64_t Size() const { return static_cast<int64_t>(payload.size()); }

    BundleCaching::BundleCache* cache = nullptr;
    std::vector<uint8_t> payload;
    int answered = 0;
};

TEST_F(BundleLoaderTest, OkLandsInPlaceWithNoTemporaryFile)
{
    server.Serve("b/ui.bundle", payload);
    auto bundle = Load("b/ui.bundle", Size());
    ASSERT_TRUE(RunUntilAnswered());

    EXPECT_EQ(answered, 1);
    EXPECT_EQ(bundle->State, BundleState::Created) << bundle->Error;
    ASSERT_TRUE(bundle->EngineBundle);
    EXPECT_EQ(bundle->EngineBundle->GetAllAssetNames(), (std::vector<std::string>{"data.json", "more.txt"}));
    EXPECT_EQ(ContentTests::ReadBytes(bundle->FilePath()), payload);
    // The download is written beside its target first; once it has succeeded only the final file
    // may be left.
    EXPECT_FALSE(fs::exists(BundleLoader::GetTempFilePath(bundle->FilePath())));
    ASSERT_EQ(server.RequestCount("b/ui.bundle"), 1u);
    const auto request = server.Requests()[0];
    EXPECT_TRUE(request.Query.starts_with("hash=")) << request.Query;
    // A bundle holds its loader only while it's loading.
    EXPECT_FALSE(bundle->Loader());
    EXPECT_TRUE(cache->IsCached("b/ui.bundle"));

    // A second full load opens the local file, with no download.
    bundle->Unload(true);
    // Unload drops the opened archive but not the file, so the state falls back to Loaded and not
    // to Empty.
    EXPECT_EQ(bundle->State, BundleState::Loaded);
    answered = 0;
    bundle->Load(false, [this](const std::shared_ptr<Bundle>&) { ++answered; });
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(bundle->State, BundleState::Created);
    // Still the one request from the first load.
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(BundleLoaderTest, DownloadReplacesAnExistingFile)
{
    server.Serve("b/ui.bundle", payload);
    BundleUrl address("b/ui.bundle", server.Root(), Size());
    auto bundle = cache->Get(&address);
    // Bundle::Load would open a file that's already there, so this test starts the loader directly
    // to force a download over it.
    ContentTests::WriteBytes(bundle->FilePath(), ContentTests::Bytes("old"));
    auto loader = BundleLoader::DownloadFromWeb(bundle, 3);
    bool done = false;
    loader->Done.Add([&] { done = true; });
    // The flag is captured by reference and set from the loader's Done event, as no bundle
    // callback is involved here.
    ASSERT_TRUE(RunUntilHttp([&] { return done; }));
    EXPECT_EQ(ContentTests::ReadBytes(bundle->FilePath()), payload);
}

// curl's partial-transfer error: the body ends before its announced length. Each attempt fails,
// with a report before each retry, and the last error is the client's.
TEST_F(BundleLoaderTest, LyingLengthGivesThreeRequestsThenTheFailureText)
{
    // The announced length and the expected size are both 500 bytes too large, so they agree with
    // each other and only the client's own check of the transfer can fail.
    server.Route("b/ui.bundle", ContentServer::LyingLength(payload, Size() + 500));
    auto bundle = Load("b/ui.bundle", Size() + 500);
    ASSERT_TRUE(RunUntilAnswered());

    EXPECT_EQ(server.RequestCount("b/ui.bundle"), 3u);
    EXPECT_EQ(bundle->State, BundleState::Error);
    EXPECT_NE(bundle->Error.find("transfer closed"), std::string::npos) << bundle->Error;
    const std::string address = server.Url("b/ui.bundle");
    EXPECT_TRUE(Reported("Download timeout for attempt 1: " + address));
    EXPECT_TRUE(Reported("Download timeout for attempt 2: " + address));
    // The report belongs to a retry, and after the third attempt there's none; the final error is
    // logged instead.
    EXPECT_FALSE(Reported("Download timeout for attempt 3"));
    EXPECT_TRUE(Reported("Download error: " + bundle->Error));
    EXPECT_FALSE(fs::exists(bundle->FilePath()));
    EXPECT_FALSE(fs::exists(BundleLoader::GetTempFilePath(bundle->FilePath())));
    // Every attempt used the same address.
    const auto requests = server.Requests();
    // The hash parameter is made once for the whole download, so the first and the last request
    // have the same target.
    EXPECT_EQ(requests[0].Target, requests[2].Target);
}

// Without a length the file list's size is the only check of a short body.
TEST_F(BundleLoaderTest, ShortBodyWithoutALengthIsASizeError)
{
    // The server sends 100 bytes and announces no length, so to the HTTP client the transfer looks
    // complete.
    server.Route("b/ui.bundle", ContentServer::CutAfter(payload, 100, false));
    auto bundle = Load("b/ui.bundle", Size());
    ASSERT_TRUE(RunUntilAnswered());

    EXPECT_EQ(server.RequestCount("b/ui.bundle"), 3u);
    EXPECT_EQ(bundle->State, BundleState::Error);
    EXPECT_NE(bundle->Error.find("Size mismatch: 100 bytes received"), std::string::npos) << bundle->Error;
    EXPECT_FALSE(fs::exists(bundle->FilePath()));
}

TEST_F(BundleLoaderTest, BodyPastItsSizeIsStoppedThere)
{
    server.Serve("b/ui.bundle", payload);
    // Here the size is smaller than the payload, the opposite of the short body above.
    auto bundle = Load("b/ui.bundle", 100);
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(bundle->State, BundleState::Error);
    EXPECT_NE(bundle->Error.find("larger than 100 bytes"), std::string::npos) << bundle->Error;
    EXPECT_FALSE(fs::exists(bundle->FilePath()));
}

TEST_F(BundleLoaderTest, DamagedArchiveIsNotMovedIn)
{
    auto damaged = payload;
    // Flips some bits of one byte and leaves the length alone, so the size check passes and only
    // the check of the archive itself can catch it.
    damaged[damaged.size() / 3] ^= 0x5A;
    server.Serve("b/ui.bundle", damaged);
    auto bundle = Load("b/ui.bundle", Size());
    ASSERT_TRUE(RunUntilAnswered());

    EXPECT_EQ(server.RequestCount("b/ui.bundle"), 3u);
    EXPECT_EQ(bundle->State, BundleState::Error);
    EXPECT_NE(bundle->Error.find("Damaged bundle"), std::string::npos) << bundle->Error;
    EXPECT_FALSE(fs::exists(bundle->FilePath()));
}

TEST_F(BundleLoaderTest, NotFoundFailsWithTheStatusText)
{
    server.Route("b/ui.bundle", ContentServer::Status(404));
    auto bundle = Load("b/ui.bundle", Size());
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(server.RequestCount("b/ui.bundle"), 3u);
    EXPECT_EQ(bundle->State, BundleState::Error);
    EXPECT_NE(bundle->Error.find("404"), std::string::npos) << bundle->Error;
    // A missing file must not be taken for a full disk, which is handled as a failure of its own.
    EXPECT_FALSE(bundle->IsFreeSpaceError());
}

TEST_F(BundleLoaderTest, WithoutNetworkTheFirstFailureIsTheLast)
{
    // The loader asks this function whether a retry makes sense. With false it gives up after one
    // request, so no attempt report appears either.
    BundleLoader::SetNetworkReachability([] { return false; });
    server.Route("b/ui.bundle", ContentServer::Status(503));
    auto bundle = Load("b/ui.bundle", Size());
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(server.RequestCount("b/ui.bundle"), 1u);
    EXPECT_FALSE(Reported("Download timeout for attempt"));
    EXPECT_EQ(bundle->State, BundleState::Error);
}

TEST_F(BundleLoaderTest, StallEndsWithTheProgressTimeout)
{
    // The body stops at half its size, and the error text below gives the progress reached in
    // percent. The text is exactly "50" only if the payload has an even number of bytes, so
    // changing the payload can change the expected text.
    server.Route("b/ui.bundle", ContentServer::StallAfter(payload, Size() / 2));
    auto bundle = Load("b/ui.bundle", Size());
    // Half a second of the engine clock a frame.
    ASSERT_TRUE(RunUntilHttp([this] { return answered > 0; }, 2000, 0.5));

    // Each attempt has to stall for the full time-out before the next one starts.
    EXPECT_EQ(server.RequestCount("b/ui.bundle"), 3u);
    EXPECT_EQ(bundle->State, BundleState::Error);
    EXPECT_EQ(bundle->Error, "progressTimeout: 50");
    EXPECT_FALSE(Reported("Download error"));
    server.Release();
}

// A body without a length makes no progress by its own account; the file list's size stands in,
// so a slow body that keeps coming is not taken for a stall.
TEST_F(BundleLoaderTest, BodyWithoutALengthThatKeepsComingDoesNotTimeOut)
{
    // Starts with an empty body that stays open, so the test itself decides when each piece is
    // sent.
    auto response = ContentServer::WithoutLength({});
    response.Stream = true;
    server.Route("b/ui.bundle", response);
    auto bundle = Load("b/ui.bundle", Size());
    // The server can take pieces only once the request has arrived, so wait for the open stream
    // before the first push.
    ASSERT_TRUE(RunUntilHttp([&] { return server.Server().WaitForStream(std::chrono::milliseconds(1)); }));
    // The added 1 rounds up, so there are at most ten pieces and the step is never 0. A payload of
    // 1000 bytes gives steps of 101: nine full pieces and a last one of 91.
    const size_t step = payload.size() / 10 + 1;
    for (size_t sent = 0; sent < payload.size(); sent += step)
    {
        const size_t end = std::min(payload.size(), sent + step);
        ASSERT_TRUE(server.Server().Push(std::string(payload.begin() + static_cast<std::ptrdiff_t>(sent),
                                                     payload.begin() + static_cast<std::ptrdiff_t>(end))));
        // One hundredth less than the exact share leaves room for rounding in the progress value.
        const float reached = static_cast<float>(end) / static_cast<float>(payload.size()) - 0.01f;
        // Waits until the piece has been counted, in steps of a millisecond, so that this wait
        // adds almost nothing to the engine clock.
        ASSERT_TRUE(RunUntilHttp([&] { return bundle->LoadingProgress() >= reached; }, 500, 0.001));
        // Ten seconds of the engine clock without a byte: less than the time-out.
        driver.RunFor(10, 0.5);
    }
    // Without a length, the end of the stream is what tells the client that the body is complete.
    server.Server().EndStream();
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(bundle->State, BundleState::Created) << bundle->Error;
    EXPECT_EQ(server.RequestCount("b/ui.bundle"), 1u);
}

// Only http and https are fetched, a redirect included: an address from a manifest must not
// read a local file.
TEST_F(BundleLoaderTest, FileAndFtpAddressesFetchNothing)
{
    const fs::path local = driver.DataPath() / "secret.bundle";
    ContentTests::WriteBytes(local, payload);
    for (const std::string& root :
         {"file://" + driver.DataPath().string() + "/", std::string("ftp://127.0.0.1/")})
    {
        answered = 0;
        auto bundle = Load("secret.bundle", Size(), root);
        ASSERT_TRUE(RunUntilAnswered()) << root;
        EXPECT_EQ(bundle->State, BundleState::Error) << root;
        EXPECT_NE(bundle->Error.find("Not an http or https address"), std::string::npos) << bundle->Error;
        EXPECT_FALSE(fs::exists(bundle->FilePath()));
    }
    // The first address is plain http and is accepted. The refusal has to come when the redirect
    // points to the local file, which exists and holds a valid bundle, so following it would
    // succeed.
    server.Route("b/moved.bundle", ContentServer::Redirect("file://" + local.string()));
    answered = 0;
    auto redirected = Load("b/moved.bundle", Size());
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(redirected->State, BundleState::Error);
    EXPECT_FALSE(fs::exists(redirected->FilePath()));
    // All three requests are the attempts at the redirecting address.
    EXPECT_EQ(server.RequestCount(), 3u);
}

// A full disk is the disk-space failure, not a connection error, and is not tried again.
TEST_F(BundleLoaderTest, FullDiskIsTheDiskSpaceFailure)
{
    // On Linux, writing to /dev/full fails as if the disk had no space left. Systems without it
    // skip the test.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    server.Serve("b/ui.bundle", payload);
    BundleUrl address("b/ui.bundle", server.Root(), Size());
    auto bundle = cache->Get(&address);
    // The link must be in place before the download opens its temporary file, so the test gets the
    // bundle first and starts the load itself. The tag folder has to be made here, since nothing
    // has been stored in it yet.
    fs::create_directories(fs::path(bundle->FilePath()).parent_path());
    fs::create_symlink("/dev/full", BundleLoader::GetTempFilePath(bundle->FilePath()));
    bundle->Load(false, [this](const std::shared_ptr<Bundle>&) { ++answered; });
    ASSERT_TRUE(RunUntilAnswered());

    EXPECT_EQ(bundle->Error, "diskSpace");
    EXPECT_TRUE(bundle->IsFreeSpaceError());
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(BundleLoaderTest, UnloadWhileDownloadingStopsItWithoutACallback)
{
    server.Route("b/ui.bundle", ContentServer::StallAfter(payload, 10));
    auto bundle = Load("b/ui.bundle", Size());
    // Waits until the request has reached the server, so that the unload below interrupts a
    // download in progress.
    ASSERT_TRUE(RunUntilHttp([&] { return server.RequestCount() == 1; }));
    ASSERT_TRUE(bundle->Loader());
    // Read now, because Unload lets go of the loader and the path couldn't be asked from it
    // afterwards.
    const std::string temp = bundle->Loader()->TempFilePath();

    bundle->Unload(true);
    EXPECT_EQ(bundle->State, BundleState::Empty);
    EXPECT_FALSE(bundle->Loader());
    // Gives a late callback or a retry twenty seconds of engine time to show itself.
    driver.RunFor(20, 0.5);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(server.RequestCount(), 1u);
    // The half-written temporary file stays until the next download replaces it.
    EXPECT_TRUE(fs::exists(temp));
    server.Release();
}

TEST_F(BundleLoaderTest, ProgressTimeoutTextFormatsThePercentage)
{
    server.Route("b/ui.bundle", ContentServer::StallAfter(payload, Size() / 4));
    // One failed attempt is enough here, so retries are switched off.
    BundleLoader::SetNetworkReachability([] { return false; });
    auto bundle = Load("b/ui.bundle", Size());
    ASSERT_TRUE(RunUntilHttp([this] { return answered > 0; }, 2000, 0.5));
    // The server stops after Size() / 4 bytes, a whole number, so the share is worked out from
    // that and isn't always exactly 25. For 401 bytes it would be 100 / 401, about 24.93766
    // percent.
    const float expected = static_cast<float>(Size() / 4) / static_cast<float>(Size()) * 100.f;
    char text[32];
    // Seven significant digits without trailing zeros: 25 is written as "25" and 24.937656 as
    // "24.93766".
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(expected));
    EXPECT_EQ(bundle->Error, std::string("progressTimeout: ") + text);
    server.Release();
}
}  // namespace

/*
 * Checks loading pictures by address through the memory cache, the disk cache and HTTP, against a
 * local server and with frames run by the driver. A load hands its texture, or null if it failed,
 * to a property setter and to a callback, and Delivery counts both. The server's request count
 * shows whether a cache or a download supplied the picture, so tests clear the memory cache when
 * the disk or the server is to answer. Loads run as routines on the scene root, which the fixture
 * creates first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/CoreBase.h"
#include "content/BundleCache.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/io/HttpRequest.h"
#include "rules/HelperWeb.h"
#include "support/FrameDriver.h"
#include "support/HttpFrames.h"
#include "support/HttpTestServer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/DynamicControl.h"

using Engine::Texture2D;
using TestSupport::HttpTestServer;
using TexturePtr = std::shared_ptr<Texture2D>;

namespace
{
// One opaque colour for the whole picture. PNG is lossless, so the red value read back later tells
// which picture was delivered.
std::vector<uint8_t> Png(int32_t width, int32_t height, uint8_t red)
{
    std::vector<uint8_t> rgba;
    for (int32_t i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {red, 10, 20, 255});
    return Texture2D(width, height, rgba).EncodeToPNG();
}

// A file that cannot be opened gives an empty vector, which then fails to load as a picture.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// What a load delivered: to the property and to the callback.
struct Delivery
{
    // The counters tell a delivered null apart from no delivery; the pointers alone are null in
    // both cases.
    int propertyCalls = 0;
    TexturePtr property;
    int doneCalls = 0;
    TexturePtr done;

    // The returned function keeps a pointer to this object, so the Delivery has to stay in place
    // until the load has ended or been stopped.
    Helper::TextureProperty Property()
    {
        return [this](const TexturePtr& texture)
        {
            ++propertyCalls;
            property = texture;
        };
    }
    Helper::TextureLoaded Done()
    {
        return [this](const TexturePtr& texture)
        {
            ++doneCalls;
            done = texture;
        };
    }
};

// Puts a control directly into the states the loader asks about: created or not, and with its
// panel being cleaned or not.
class TestControl final : public DynamicControl
{
public:
    TestControl(bool created, bool cleaning) : _cleaning(cleaning) { _isCreated = created; }
    bool IsPanelCleaning() const override { return _cleaning; }

private:
    bool _cleaning;
};

class WebImageLoaderTest : public testing::Test
{
protected:
    WebImageLoaderTest()
    {
        // Loads are started on this component; without a scene root they are refused.
        root = Engine::SceneObject::Create("Core")->AddComponent<Core>();
        // The disk cache keeps its files below this folder. Placing it in the driver's data path
        // keeps the files with the test's other data.
        BundleCaching::BundleCache::SetCacheDir((driver.DataPath() / "bundleCache").string());
    }

    bool RunUntil(const std::function<bool()>& condition)
    {
        return TestSupport::RunUntilHttp(driver, condition);
    }

    // Loads and runs until something was delivered.
    Delivery Load(const std::string& url, bool cacheFile,
                  const std::shared_ptr<DynamicControl>& control = nullptr)
    {
        Delivery delivery;
        Helper::LoadWebTexture(url, delivery.Property(), delivery.Done(), control, cacheFile);
        // The result is ignored here. If nothing arrives, doneCalls stays 0 and done stays null,
        // which the callers' checks show.
        RunUntil([&] { return delivery.doneCalls > 0; });
        return delivery;
    }

    TestSupport::FrameDriver driver;
    HttpTestServer server;
    TestSupport::LogCapture log;
    // Belongs to the scene object it was added to, so it is not released here.
    CoreBase* root = nullptr;
};

TEST_F(WebImageLoaderTest, DeliversTheDownloadedPictureAfterAFrame)
{
    server.Route("/a.png", HttpTestServer::Response::Bytes(Png(4, 2, 200), "image/png"));
    const std::string url = server.Url("/a.png");
    Delivery delivery;
    Helper::LoadWebTexture(url, delivery.Property(), delivery.Done(), nullptr, false);
    driver.RunFrames(1);
    // The load waits a frame before it sends anything, so one frame after the start the server has
    // seen no request.
    EXPECT_EQ(server.RequestCount(), 0u);
    ASSERT_TRUE(RunUntil([&] { return delivery.doneCalls > 0; }));

    ASSERT_TRUE(delivery.done);
    EXPECT_EQ(delivery.done->Width(), 4);
    EXPECT_EQ(delivery.done->Height(), 2);
    // Column 3 and row 1 are the last of a 4 by 2 picture, so width and height must both have been
    // decoded correctly.
    EXPECT_EQ(delivery.done->GetPixel(3, 1)[0], 200);
    EXPECT_EQ(delivery.done->Name(), url);
    EXPECT_EQ(delivery.done->WrapMode(), Engine::TextureWrapMode::Clamp);
    // Both receivers get the same texture object, not two copies.
    EXPECT_EQ(delivery.property, delivery.done);
    EXPECT_EQ(delivery.propertyCalls, 1);
    EXPECT_EQ(delivery.doneCalls, 1);
}

TEST_F(WebImageLoaderTest, MemoryCacheFillsWhenADownloadEnds)
{
    server.Route("/a.png", HttpTestServer::Response::Bytes(Png(4, 4, 1), "image/png"));
    const std::string url = server.Url("/a.png");
    Delivery first;
    Delivery second;
    Helper::LoadWebTexture(url, nullptr, first.Done(), nullptr, false);
    Helper::LoadWebTexture(url, nullptr, second.Done(), nullptr, false);
    ASSERT_TRUE(RunUntil([&] { return first.doneCalls > 0 && second.doneCalls > 0; }));
    // The second load starts before the first has ended and finds the memory cache still empty, so
    // both download.
    EXPECT_EQ(server.RequestCount(), 2u);

    Delivery third;
    Helper::LoadWebTexture(url, nullptr, third.Done(), nullptr, false);
    driver.RunFrames(1);
    EXPECT_EQ(third.doneCalls, 1);
    // Either download may have ended last, so which of the two textures the cache holds is left
    // open.
    EXPECT_TRUE(third.done == first.done || third.done == second.done);
    EXPECT_EQ(server.RequestCount(), 2u);

    Helper::ClearWebTextureCache();
    ASSERT_TRUE(Load(url, false).done);
    // After clearing, the same address needs a download again, which raises the count from two to
    // three.
    EXPECT_EQ(server.RequestCount(), 3u);
}

// The server's error status decides, even when its body is a picture.
TEST_F(WebImageLoaderTest, ErrorStatusDeliversNoneAndCachesNothing)
{
    server.Route("/missing.png", HttpTestServer::Response::Bytes(Png(4, 4, 9), "image/png", 404));
    const std::string url = server.Url("/missing.png");
    const Delivery delivery = Load(url, true);
    EXPECT_EQ(delivery.doneCalls, 1);
    EXPECT_FALSE(delivery.done);
    // A failed load still calls the property, with null, so an old picture does not stay in place.
    EXPECT_EQ(delivery.propertyCalls, 1);
    EXPECT_FALSE(delivery.property);
    EXPECT_FALSE(std::filesystem::exists(*Helper::GetWebResourceCachePath(url)));

    Load(url, true);
    // The repeated load reaches the server too, so the failure was kept neither in memory nor on
    // disk.
    EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(WebImageLoaderTest, TimeOutDeliversNone)
{
    auto response = HttpTestServer::Response::Bytes(Png(4, 4, 9), "image/png");
    // The server takes the request but holds back its answer, so the load has to end by its own
    // time limit.
    response.Hold = true;
    server.Route("/slow.png", response);
    Delivery delivery;
    Helper::LoadWebTexture(server.Url("/slow.png"), delivery.Property(), delivery.Done(), nullptr, true);
    // Waits until the request has arrived, so that the time run below is spent waiting for the
    // answer.
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));

    // Stops one second short of the limit; the two seconds run afterwards pass it by one.
    driver.RunFor(IO::HttpRequest::DefaultStallSeconds - 1, 1.0);
    EXPECT_EQ(delivery.doneCalls, 0);
    driver.RunFor(2, 1.0);
    EXPECT_EQ(delivery.doneCalls, 1);
    EXPECT_FALSE(delivery.done);
    EXPECT_EQ(delivery.propertyCalls, 1);
}

TEST_F(WebImageLoaderTest, EightByEightCountsAsNone)
{
    // A picture of exactly 8 by 8 pixels is treated as no picture. The 8 by 9 case shows that both
    // sides must match.
    server.Route("/8x8.png", HttpTestServer::Response::Bytes(Png(8, 8, 5), "image/png"));
    server.Route("/8x9.png", HttpTestServer::Response::Bytes(Png(8, 9, 5), "image/png"));
    server.Route("/text", HttpTestServer::Response::Text("<html>not a picture</html>"));
    const std::string url = server.Url("/8x8.png");

    EXPECT_FALSE(Load(url, true).done);
    // The rejected picture is not written to disk, so the next load asks the server again and the
    // count reaches two.
    EXPECT_FALSE(std::filesystem::exists(*Helper::GetWebResourceCachePath(url)));
    EXPECT_FALSE(Load(url, true).done);
    EXPECT_EQ(server.RequestCount("/8x8.png"), 2u);

    EXPECT_TRUE(Load(server.Url("/8x9.png"), false).done);
    EXPECT_FALSE(Load(server.Url("/text"), false).done);
}

TEST_F(WebImageLoaderTest, DiskCacheServesTheNextRunWithoutADownload)
{
    server.Route("/a.png", HttpTestServer::Response::Bytes(Png(3, 3, 77), "image/png"));
    // The route is registered without the query, yet the cache has to keep the full address with
    // it.
    const std::string url = server.Url("/a.png?size=3");
    ASSERT_TRUE(Load(url, true).done);

    const auto path = Helper::GetWebResourceCachePath(url);
    ASSERT_TRUE(path);
    EXPECT_EQ(std::filesystem::path(*path).parent_path(), driver.DataPath() / "bundleCache" / "_dynamic");
    // The starting size does not matter, since LoadImage takes on the size of the stored picture,
    // here 3 by 3.
    Texture2D stored(2, 2);
    std::vector<Engine::ImageText> texts;
    ASSERT_TRUE(stored.LoadImage(ReadBytes(*path), &texts));
    EXPECT_EQ(stored.Width(), 3);
    ASSERT_EQ(texts.size(), 1u);
    // The file carries its address as a PNG text entry with the key URL. Later loads compare it
    // before they use the picture.
    EXPECT_EQ(texts[0].Key, "URL");
    EXPECT_EQ(texts[0].Text, url);

    // Emptying the memory cache stands for a new run, and the 404 rules out the server as a
    // source, so the picture can only come from disk.
    Helper::ClearWebTextureCache();
    server.Route("/a.png", HttpTestServer::Response::Text("gone", 404));
    const Delivery fromDisk = Load(url, true);
    ASSERT_TRUE(fromDisk.done);
    EXPECT_EQ(fromDisk.done->GetPixel(1, 1)[0], 77);
    EXPECT_EQ(fromDisk.done->Name(), url);
    EXPECT_EQ(fromDisk.done->WrapMode(), Engine::TextureWrapMode::Clamp);
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(WebImageLoaderTest, CorruptCacheFileIsDeletedAndDownloadedAgain)
{
    server.Route("/a.png", HttpTestServer::Response::Bytes(Png(3, 3, 77), "image/png"));
    const std::string url = server.Url("/a.png");
    const auto path = Helper::GetWebResourceCachePath(url);
    ASSERT_TRUE(path);
    // Asking for the path above has also created the folder, without which this file could not be
    // written.
    std::ofstream(*path) << "not a png";

    const Delivery delivery = Load(url, true);
    ASSERT_TRUE(delivery.done);
    EXPECT_EQ(server.RequestCount(), 1u);
    Texture2D stored(2, 2);
    // The broken file has been replaced by the downloaded picture, so the next load can use it.
    EXPECT_TRUE(stored.LoadImage(ReadBytes(*path)));
}

// Two addresses whose hashes agree share a file name; the address stored in the file keeps them
// apart.
TEST_F(WebImageLoaderTest, CacheFileOfAnotherAddressWithTheSameHashIsNotShown)
{
    server.Route("/a.png", HttpTestServer::Response::Bytes(Png(3, 3, 11), "image/png"));
    server.Route("/b.png", HttpTestServer::Response::Bytes(Png(3, 3, 222), "image/png"));
    const std::string a = server.Url("/a.png");
    const std::string b = server.Url("/b.png");
    ASSERT_TRUE(Load(a, true).done);
    const auto pathA = Helper::GetWebResourceCachePath(a);
    const auto pathB = Helper::GetWebResourceCachePath(b);
    ASSERT_TRUE(pathA && pathB);
    // Copying the file of a to the path of b imitates two addresses with one hash: b now finds a
    // picture that names a as its source.
    std::filesystem::copy_file(*pathA, *pathB, std::filesystem::copy_options::overwrite_existing);
    Helper::ClearWebTextureCache();

    const Delivery delivery = Load(b, true);
    ASSERT_TRUE(delivery.done);
    // 222 is the red of b; 11 would mean that the copied file had been shown.
    EXPECT_EQ(delivery.done->GetPixel(0, 0)[0], 222);
    EXPECT_EQ(server.RequestCount("/b.png"), 1u);
    std::vector<Engine::ImageText> texts;
    Texture2D stored(2, 2);
    ASSERT_TRUE(stored.LoadImage(ReadBytes(*pathB), &texts));
    ASSERT_EQ(texts.size(), 1u);
    // The download has overwritten the file, which now names b.
    EXPECT_EQ(texts[0].Text, b);

    // A cache file without an address is not trusted either.
    std::vector<uint8_t> plain = Png(3, 3, 33);
    std::ofstream(*pathA, std::ios::binary)
        .write(reinterpret_cast<const char*>(plain.data()), static_cast<std::streamsize>(plain.size()));
    // Without this the memory cache might answer, and the changed file would not be looked at.
    Helper::ClearWebTextureCache();
    // 11 comes from the server; 33 would be the file that carries no address.
    EXPECT_EQ(Load(a, true).done->GetPixel(0, 0)[0], 11);
    EXPECT_EQ(server.RequestCount("/a.png"), 2u);
}

TEST_F(WebImageLoaderTest, NoDiskCacheWhileTheBundleCacheHasNoFolder)
{
    BundleCaching::BundleCache::SetCacheDir("");
    EXPECT_EQ(Helper::GetDynamicFolder(), "");
    EXPECT_FALSE(Helper::GetWebResourceCachePath("http://example.com/a.png"));
    BundleCaching::BundleCache::SetCacheDir((driver.DataPath() / "bundleCache").string());
    EXPECT_FALSE(Helper::GetWebResourceCachePath(""));
    ASSERT_TRUE(Helper::GetWebResourceCachePath("http://example.com/a.png"));
    // Asking for a path creates the folder, so callers can write to the path without further
    // steps.
    EXPECT_TRUE(std::filesystem::is_directory(driver.DataPath() / "bundleCache" / "_dynamic"));
}

TEST_F(WebImageLoaderTest, ControlDecidesOnThePropertyButNotOnTheCallback)
{
    server.Route("/a.png", HttpTestServer::Response::Bytes(Png(3, 3, 1), "image/png"));
    const std::string url = server.Url("/a.png");
    struct Case
    {
        // The property is set just when the control is created, is not being cleaned and still
        // exists at delivery. The callback gets its texture in all four cases.
        bool created;
        bool cleaning;
        bool dropControl;
        bool propertySet;
    };
    for (const Case c : {Case{true, false, false, true}, Case{true, true, false, false},
                         Case{false, false, false, false}, Case{true, false, true, false}})
    {
        // Makes each case go through a full download instead of an answer from memory.
        Helper::ClearWebTextureCache();
        auto control = std::make_shared<TestControl>(c.created, c.cleaning);
        Delivery delivery;
        Helper::LoadWebTexture(url, delivery.Property(), delivery.Done(), control, false);
        // The loader does not keep the control alive, so dropping the test's reference destroys it
        // before the texture arrives.
        if (c.dropControl)
            control.reset();
        ASSERT_TRUE(RunUntil([&] { return delivery.doneCalls > 0; }));
        EXPECT_TRUE(delivery.done);
        EXPECT_EQ(delivery.propertyCalls, c.propertySet ? 1 : 0) << c.created << c.cleaning << c.dropControl;
    }
}

TEST_F(WebImageLoaderTest, AddressThatIsNoUriIsAWarningAndNone)
{
    const Delivery delivery = Load("not an address", false);
    EXPECT_EQ(delivery.doneCalls, 1);
    EXPECT_FALSE(delivery.done);
    EXPECT_EQ(delivery.propertyCalls, 1);
    // A bad address is a warning in the log, and the callback still comes, so a caller waiting for
    // it is not left hanging.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "not a valid address"));
    EXPECT_FALSE(Load("", false).done);

    // The property is cleared even for a control whose panel is being cleaned.
    const Delivery forControl = Load("not an address", false, std::make_shared<TestControl>(true, true));
    EXPECT_EQ(forControl.propertyCalls, 1);
    EXPECT_EQ(forControl.doneCalls, 1);
}

TEST_F(WebImageLoaderTest, LocalFileAddressIsNeverRead)
{
    TestSupport::TempDir temp;
    const auto picture = temp / "pic.png";
    // A valid picture of an accepted size, so a null result can only mean that the address was
    // refused.
    const auto bytes = Png(4, 4, 3);
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_FALSE(Load("file://" + picture.string(), false).done);
    // A scheme that merely begins with http must be refused as well; a test of the first four
    // letters would let it pass.
    EXPECT_FALSE(Load("httpfile://" + picture.string(), false).done);
}

TEST_F(WebImageLoaderTest, PackagedPictureIsSetAtOnce)
{
    TestSupport::TempDir resources;
    std::filesystem::create_directories(resources / "GUI" / "Avatars");
    const auto bytes = Png(5, 5, 4);
    std::ofstream(resources / "GUI" / "Avatars" / "avatar_1.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Packaged pictures are looked up below this root by a name without the file ending.
    Engine::Resources::SetRoot(resources.Path());

    Delivery delivery;
    Helper::LoadWebImage("GUI/Avatars/avatar_1", delivery.Property());
    // No frame has run since the call, so a packaged picture is delivered before LoadWebImage
    // returns.
    EXPECT_EQ(delivery.propertyCalls, 1);
    ASSERT_TRUE(delivery.property);
    EXPECT_EQ(delivery.property->Width(), 5);

    Delivery missing;
    Helper::LoadWebImage("GUI/Avatars/avatar_2", missing.Property());
    // A missing picture is delivered at once as well, as null, so the property is cleared.
    EXPECT_EQ(missing.propertyCalls, 1);
    EXPECT_FALSE(missing.property);

    Delivery outside;
    Helper::LoadWebImage("../../etc/passwd", outside.Property());
    // A name that climbs out of the resource root delivers no picture.
    EXPECT_FALSE(outside.property);

    server.Route("/a.png", HttpTestServer::Response::Bytes(Png(2, 3, 1), "image/png"));
    Delivery web;
    Helper::LoadWebImage(server.Url("/a.png"), web.Property());
    // A web address goes through the download instead, so the property is still untouched when the
    // call returns.
    EXPECT_EQ(web.propertyCalls, 0);
    ASSERT_TRUE(RunUntil([&] { return web.propertyCalls > 0; }));
    ASSERT_TRUE(web.property);
    EXPECT_EQ(web.property->Height(), 3);
}

TEST_F(WebImageLoaderTest, SimpleRoutineUsesNoCache)
{
    server.Route("/a.png", HttpTestServer::Response::Bytes(Png(3, 2, 1), "image/png"));
    server.Route("/8x8.png", HttpTestServer::Response::Bytes(Png(8, 8, 1), "image/png"));
    const std::string url = server.Url("/a.png");
    for (int run = 0; run < 2; ++run)
    {
        Delivery delivery;
        // This function just returns the routine, so the caller has to start it on the scene root.
        root->StartRoutine(
            Helper::LoadWebTextureSimpleRoutine(url, delivery.Property(), delivery.Done(), nullptr));
        ASSERT_TRUE(RunUntil([&] { return delivery.doneCalls > 0; }));
        ASSERT_TRUE(delivery.done);
        EXPECT_EQ(delivery.done->Name(), url);
        // The wrap mode stays Repeat here, whereas the cached loader sets Clamp.
        EXPECT_EQ(delivery.done->WrapMode(), Engine::TextureWrapMode::Repeat);
    }
    // Two runs make two requests, so the first left nothing in memory, and the check below shows
    // nothing on disk.
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_FALSE(std::filesystem::exists(*Helper::GetWebResourceCachePath(url)));

    Delivery small;
    root->StartRoutine(
        Helper::LoadWebTextureSimpleRoutine(server.Url("/8x8.png"), nullptr, small.Done(), nullptr));
    ASSERT_TRUE(RunUntil([&] { return small.doneCalls > 0; }));
    // The rule that 8 by 8 counts as no picture holds for this routine too.
    EXPECT_FALSE(small.done);
}

TEST_F(WebImageLoaderTest, StoppedLoadDeliversNothingAndDropsTheDownload)
{
    auto response = HttpTestServer::Response::Bytes(Png(3, 3, 1), "image/png");
    response.Hold = true;
    server.Route("/held.png", response);
    Delivery delivery;
    const auto handle =
        Helper::LoadWebTexture(server.Url("/held.png"), delivery.Property(), delivery.Done(), nullptr, false);
    // The load must be under way on the server before it is stopped, or there would be no
    // connection to drop.
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));

    root->StopRoutine(handle);
    // Stopping the routine also closes the connection, which the server notices while it still
    // holds the answer.
    EXPECT_TRUE(server.WaitForClientClosed(1, std::chrono::seconds(5)));
    // The answer is let go after the stop, and the frames that follow show that it no longer
    // reaches either receiver.
    server.Release();
    driver.RunFrames(5);
    EXPECT_EQ(delivery.doneCalls, 0);
    EXPECT_EQ(delivery.propertyCalls, 0);
}

// Uses no fixture, because the fixture would create the scene root that has to be absent here.
TEST(WebImageLoaderWithoutRoot, NothingStartsWithoutTheSceneRoot)
{
    TestSupport::FrameDriver driver;
    TestSupport::LogCapture log;
    Delivery delivery;
    // The returned handle is false when no load was started. The callback is not called either, so
    // a caller has to check the handle.
    EXPECT_FALSE(
        Helper::LoadWebTexture("http://127.0.0.1:1/a.png", nullptr, delivery.Done(), nullptr, false));
    driver.RunFrames(2);
    EXPECT_EQ(delivery.doneCalls, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no scene root"));
}
}  // namespace

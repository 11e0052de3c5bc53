/*
 * Checks how the bytes of a file list become file definitions, how the lists of several manifests
 * are merged, and how the preloader fetches a list inside a bundle. The parse tests pass byte
 * vectors straight to the parser, and the merge test sets lists and states by hand. The load tests
 * serve a bundle, run the preloader's coroutine to its end and read the outcome from the manifest:
 * Files on success, Error otherwise.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/Bundle.h"
#include "content/BundleLoader.h"
#include "content/BundlesPreloader.h"
#include "content/ContentTestBase.h"
#include "content/MainJson.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "platform/engine/SceneObject.h"
#include "platform/io/ZipBundleWriter.h"
#include "support/ContentFixture.h"

using TestSupport::ContentFixture;
using State = MainJson::StateType;

namespace
{
std::shared_ptr<MainJson> Manifest(const std::string& version,
                                   MainJsonType type = MainJsonType::AdditionalMainJson)
{
    return MainJson::FromVersionText(type, version);
}

// A null result means a broken list; a valid list without entries gives an empty map instead.
std::shared_ptr<FileDefinitionMap> Parse(const std::vector<uint8_t>& bytes)
{
    return BundlesPreloader::ParseFileList(bytes);
}

TEST(FileListParseTest, EntriesInOrderTheLaterOfAPathWins)
{
    auto bytes =
        ContentFixture::FileListBytes({ContentFixture::Entry("resources/a.bundle", "a1.bundle", 10, true),
                                       ContentFixture::Entry("resources/b.bundle", "b.bundle", 20),
                                       ContentFixture::Entry("resources/a.bundle", "a2.bundle", 30)});
    bytes.push_back(0xEE);  // bytes behind the last entry are ignored
    auto files = Parse(bytes);
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 2u);
    EXPECT_EQ(files->at("resources/a.bundle")->Url, "a2.bundle");
    EXPECT_EQ(files->at("resources/a.bundle")->Size, 30);
    // The later entry replaces the earlier one as a whole: Required was true in the first and is
    // not carried over.
    EXPECT_FALSE(files->at("resources/a.bundle")->Required);
    EXPECT_EQ(files->at("resources/b.bundle")->Size, 20);
}

TEST(FileListParseTest, AnyNonZeroRequiredByteIsTrue)
{
    auto bytes = ContentFixture::FileListBytes({ContentFixture::Entry("f", "u", 1, true)});
    // The Required flag is the last byte of an entry, and so of this list with its single entry.
    bytes.back() = 2;
    auto files = Parse(bytes);
    ASSERT_TRUE(files);
    EXPECT_TRUE(files->at("f")->Required);
}

TEST(FileListParseTest, BrokenListsGiveNothing)
{
    const auto whole = ContentFixture::FileListBytes(
        {ContentFixture::Entry("f", "u", 1), ContentFixture::Entry("g", "v", 2)});
    // The count is a signed 16-bit number with the low byte first: 0xFF 0xFF reads as -1 and 0xFF
    // 0x7F as 32767. A negative count or one the data can't fill must reject the whole list, not
    // return the entries read so far.
    const std::vector<std::vector<uint8_t>> broken = {
        {},                                                    // no count
        {0x01},                                                // half a count
        std::vector<uint8_t>(whole.begin(), whole.end() - 1),  // ends inside the last entry
        {0xFF, 0xFF, 0x00},                                    // count -1
        {0x00, 0x80},                                          // count -32768
        {0xFF, 0x7F},                                          // 32767 entries announced, none there
    };
    for (const auto& bytes : broken)
        EXPECT_FALSE(Parse(bytes)) << bytes.size();
    // A count of zero is well formed for the parser; it is the loading coroutine that later
    // reports an empty list as an error.
    auto none = Parse({0x00, 0x00});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

// A negative size would wrap the unsigned total of the downloads.
TEST(FileListParseTest, NegativeSizeIsLeftOut)
{
    // The entry of size -1 repeats the path "a" after a good one, so it must be skipped before it
    // can replace that one. The last size is the smallest 32-bit value, written as a subtraction
    // because 2147483648 doesn't fit an int.
    auto files = Parse(ContentFixture::FileListBytes(
        {ContentFixture::Entry("a", "a.bundle", 5), ContentFixture::Entry("a", "evil.bundle", -1),
         ContentFixture::Entry("b", "b.bundle", -2147483647 - 1)}));
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 1u);
    EXPECT_EQ(files->at("a")->Url, "a.bundle");
}

TEST(FileListMergeTest, HigherVersionWinsAndTheCombinedState)
{
    auto* preloader = Engine::SceneObject::Create("Preloader")->AddComponent<BundlesPreloader>();
    // No manifest list has been set yet, which is not the same as the empty list at the end of
    // this test.
    EXPECT_EQ(preloader->GetCommonMainJsonAndFileDefinitionState(), State::None);
    auto older = Manifest("1.0.0", MainJsonType::MainJson);
    auto newer = Manifest("1.1.0");
    older->Files = Parse(ContentFixture::FileListBytes({ContentFixture::Entry("shared", "old.bundle", 1),
                                                        ContentFixture::Entry("only-old", "o.bundle", 2)}));
    newer->Files = Parse(ContentFixture::FileListBytes({ContentFixture::Entry("shared", "new.bundle", 3)}));
    preloader->MainJsons() = std::vector<std::shared_ptr<MainJson>>{newer, older};
    // Added newest first, the records are sorted to put the older one in front; the states checked
    // below depend on that order.
    std::sort(preloader->MainJsons()->begin(), preloader->MainJsons()->end(), MainJsonSorter());

    preloader->MergeFilesDefinitions();
    const auto& merged = preloader->MergedMainJson();
    ASSERT_TRUE(merged && merged->Files);
    EXPECT_EQ(merged->Files->at("shared")->Url, "new.bundle");
    EXPECT_EQ(merged->Files->at("only-old")->Url, "o.bundle");
    // The merged record stands for no single manifest, so it has its own version 0.0.0 and state
    // None instead of those of an input.
    EXPECT_EQ(merged->Version.ToString(), "0.0.0");
    EXPECT_EQ(merged->Type, MainJsonType::MainJson);
    EXPECT_EQ(merged->State, State::None);

    // Only the first record not yet done counts.
    older->State = State::FilesLoaded;
    newer->State = State::Loaded;
    // Loaded covers only the manifest itself; until its file list is there too, the combined state
    // remains Loading.
    EXPECT_EQ(preloader->GetCommonMainJsonAndFileDefinitionState(), State::Loading);
    older->State = State::Loading;
    newer->State = State::Error;
    // The error of the newer record stays hidden while the older one in front of it is still
    // loading, and shows once that one is done.
    EXPECT_EQ(preloader->GetCommonMainJsonAndFileDefinitionState(), State::Loading);
    older->State = State::FilesLoaded;
    EXPECT_EQ(preloader->GetCommonMainJsonAndFileDefinitionState(), State::Error);
    newer->State = State::Maintenance;
    EXPECT_EQ(preloader->GetCommonMainJsonAndFileDefinitionState(), State::Maintenance);
    newer->State = State::FilesLoaded;
    EXPECT_EQ(preloader->GetCommonMainJsonAndFileDefinitionState(), State::FilesLoaded);
    preloader->MainJsons()->clear();
    // An empty list has nothing left to wait for and counts as done.
    EXPECT_EQ(preloader->GetCommonMainJsonAndFileDefinitionState(), State::FilesLoaded);
}

class FileListLoadTest : public ContentTests::ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        ReadyCache();
        preloader = Engine::SceneObject::Create("Preloader")->AddComponent<BundlesPreloader>();
        // The value stays 0 unless the event is raised, which lets the tests tell a disk space
        // failure from other errors.
        preloader->FreeSpaceErrorRequested.Add([this](uint64_t megabytes) { freeSpaceShown = megabytes; });
        mainJson = Manifest("1.0.0", MainJsonType::MainJson);
        // The root ends in a slash and the list address is appended to it, so the server has to
        // offer "content/files.bundle".
        mainJson->RootPath = server.Root() + "content/";
        mainJson->FilesAssetUrl = "files.bundle";
    }

    // True says only that the coroutine ended, with or without an error. The lambda itself is
    // handed over, not a routine made from it: the captures of a coroutine lambda live in the
    // lambda object, which has to outlive the suspended routine.
    bool LoadFiles()
    {
        bool ended = false;
        preloader->StartRoutine(
            [this, &ended]() -> Engine::Routine
            {
                Engine::Run load(preloader->FileDefinitionLoadCoroutine(mainJson));
                co_await load;
                ended = true;
            });
        return RunUntilHttp([&] { return ended; });
    }

    BundlesPreloader* preloader = nullptr;
    std::shared_ptr<MainJson> mainJson;
    uint64_t freeSpaceShown = 0;
};

TEST_F(FileListLoadTest, ListOfTheFileListBundleIsLoadedAndTheBundleClosed)
{
    server.Serve(
        "content/files.bundle",
        ContentFixture::FileListBundle({ContentFixture::Entry("resources/ui.bundle", "ui.bundle", 7, true)}));
    ASSERT_TRUE(LoadFiles());
    EXPECT_TRUE(mainJson->Error.empty()) << mainJson->Error;
    ASSERT_TRUE(mainJson->Files);
    EXPECT_EQ(mainJson->Files->at("resources/ui.bundle")->Size, 7);
    // The cache files the bundle under its relative address, without root or folder.
    auto bundle = BundleCaching::BundleCache::Existing()->Bundles().at("files.bundle");
    // Loaded without an EngineBundle is what an unload leaves after a finished open: the list has
    // been copied out and the bundle is closed again.
    EXPECT_EQ(bundle->State, BundleCaching::BundleState::Loaded);
    EXPECT_FALSE(bundle->EngineBundle);
}

TEST_F(FileListLoadTest, FailuresSetTheirTexts)
{
    server.Route("content/files.bundle", TestSupport::ContentServer::Status(404));
    ASSERT_TRUE(LoadFiles());
    // Only the start and the end are compared, which leaves the wording of the HTTP reason between
    // them open.
    EXPECT_TRUE(mainJson->Error.starts_with("Failed to load resources 'HTTP/1.1 404")) << mainJson->Error;
    EXPECT_TRUE(mainJson->Error.ends_with("'. Main JSON: 'files.bundle'. Type: MainJson")) << mainJson->Error;
    EXPECT_EQ(freeSpaceShown, 0u);
    EXPECT_FALSE(mainJson->Files);

    // In turn: a bundle without a text asset, a list with no entries, and a list with the count
    // -1. The last two share one text because the message doesn't tell an empty list from a broken
    // one.
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
        {*IO::ZipBundleWriter().Add("blob.bin", {1, 2}).Build(),
         "Failed to load resources 'files.bundle'. MD5 [main] file bundle is not text asset"},
        {ContentFixture::FileListBundle({}),
         "Failed to load resources [main] 'files.bundle'. Failed to parse MD5 file or MD5 file is empty"},
        {*IO::ZipBundleWriter().Add("files.bytes", {0xFF, 0xFF}).Build(),
         "Failed to load resources [main] 'files.bundle'. Failed to parse MD5 file or MD5 file is empty"},
    };
    int index = 0;
    for (const auto& [bytes, error] : cases)
    {
        mainJson->Error.clear();
        // Each case gets its own name, from "files0.bundle" on, since the cache keeps bundles by
        // address and would hand back the one of an earlier case.
        mainJson->FilesAssetUrl = "files" + std::to_string(index++) + ".bundle";
        server.Serve("content/" + mainJson->FilesAssetUrl, bytes);
        ASSERT_TRUE(LoadFiles());
        std::string expected = error;
        // 12 is the length of "files.bundle", which is swapped for the name used in this round.
        expected.replace(expected.find("files.bundle"), 12, mainJson->FilesAssetUrl);
        EXPECT_EQ(mainJson->Error, expected);
        EXPECT_FALSE(mainJson->Files);
    }

    mainJson->Error.clear();
    mainJson->FilesAssetUrl = "files.txt";
    server.Serve("content/files.txt", std::string("plain"));
    ASSERT_TRUE(LoadFiles());
    // A plain file downloads well but has no EngineBundle, so the failure is about the empty
    // bundle and not about the transfer.
    EXPECT_EQ(mainJson->Error, "Failed to load resources 'files.txt'. Empty MD5 [main] file bundle'");
}

TEST_F(FileListLoadTest, DiskSpaceFailureAsksForTheFreeSpaceError)
{
    // Each write to this Linux device fails as if the disk were full; systems without it skip the
    // test.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    server.Serve("content/files.bundle",
                 ContentFixture::FileListBundle({ContentFixture::Entry("f", "u", 1)}));
    // Asking the cache for the bundle beforehand gives the local path that the coroutine's
    // download will use.
    MainJsonFilesBundleUrl url(mainJson);
    auto bundle = BundleCaching::BundleCache::Existing()->Get(&url);
    std::filesystem::create_directories(std::filesystem::path(bundle->FilePath()).parent_path());
    // The download goes to the temporary path first, so a link there sends its writes to the full
    // device. It has to exist before the load starts.
    std::filesystem::create_symlink("/dev/full",
                                    BundleCaching::BundleLoader::GetTempFilePath(bundle->FilePath()));
    ASSERT_TRUE(LoadFiles());
    EXPECT_EQ(freeSpaceShown, 100u);
    EXPECT_EQ(mainJson->Error,
              "Failed to load resources 'diskSpace'. Main JSON: 'files.bundle'. Type: MainJson");
}
}  // namespace

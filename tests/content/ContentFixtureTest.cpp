/*
 * Runs the generated content through the whole loading path: manifest, its file list, the
 * additional manifest it names, the merged list and finally one listed bundle. The test starts a
 * fetch routine for each manifest and runs frames until a counter moves. The second fetch depends
 * on the first, which supplies the additional version, and the merge needs both lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/CoreBase.h"
#include "app/InfoFile.h"
#include "app/Parameters.h"
#include "content/Bundle.h"
#include "content/BundlesPreloader.h"
#include "content/ContentTestBase.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/io/ZipBundle.h"
#include "support/ContentFixture.h"
#include "support/TempDir.h"

namespace
{
// The made-up content of norveks-contentfix, served from its folder: both manifests, their file
// lists and a listed bundle come down and check out.
class ContentFixtureTest : public ContentTests::ContentTest
{
protected:
    // The manifest is taken by value so that the coroutine keeps it alive while suspended. Parsing
    // has to come between the two downloads, because the manifest tells where its file list is.
    Engine::Routine Fetch(std::shared_ptr<MainJson> mainJson)
    {
        Engine::Run download(preloader->LoadMainJsonCoroutine(mainJson));
        co_await download;
        BundlesPreloader::ParseMainJson(*mainJson, params);
        Engine::Run files(preloader->FileDefinitionLoadCoroutine(mainJson));
        co_await files;
        // Counts failed fetches too, so the test checks Error after each wait.
        ++fetched;
    }

    TestSupport::TempDir folder;
    Parameters* params = nullptr;
    BundlesPreloader* preloader = nullptr;
    int fetched = 0;
};

TEST_F(ContentFixtureTest, ManifestsListsAndBundlesOfTheFixture)
{
    TestSupport::ContentFixture::Options options;
    options.Root = server.Root();
    TestSupport::ContentFixture::Write(folder.Path(), options);
    // A file added to or missing from the fixture shows up here, before any download can fail
    // because of it.
    ASSERT_EQ(server.ServeFolder(folder / "cdn"), 10u);
    Engine::Resources::SetRoot(folder / "resources");
    params = Engine::SceneObject::Create("Core")->AddComponent<Parameters>();
    CoreBase::SetParams(params);
    params->MainJsonRoot = server.Root();
    InfoFile info;
    ASSERT_TRUE(params->Version);
    EXPECT_EQ(params->Version->ToString(), "1.0.0");
    auto* cache = ReadyCache();
    preloader = Engine::SceneObject::Create(BundlesPreloader::ObjectName)->AddComponent<BundlesPreloader>();

    auto main = std::make_shared<MainJson>(MainJsonType::MainJson, *params->Version);
    preloader->StartRoutine(Fetch(main));
    ASSERT_TRUE(RunUntilHttp([&] { return fetched == 1; }));
    ASSERT_TRUE(main->Error.empty()) << main->Error;
    ASSERT_EQ(main->AdditionalVersions.size(), 1u);
    auto additional =
        MainJson::FromVersionText(MainJsonType::AdditionalMainJson, *main->AdditionalVersions.begin());
    preloader->StartRoutine(Fetch(additional));
    ASSERT_TRUE(RunUntilHttp([&] { return fetched == 2; }));
    ASSERT_TRUE(additional->Error.empty()) << additional->Error;

    preloader->MainJsons() = std::vector<std::shared_ptr<MainJson>>{additional, main};
    // The records go in as additional, main and must be in the sorter's order before they are
    // merged.
    std::sort(preloader->MainJsons()->begin(), preloader->MainJsons()->end(), MainJsonSorter());
    preloader->MergeFilesDefinitions();
    const auto& files = *preloader->MergedMainJson()->Files;
    EXPECT_EQ(files.size(), 4u);
    EXPECT_EQ(files.at("resources/ui/main.bundle")->Url, "bundles/ui_main_2.bundle");
    EXPECT_TRUE(files.at("resources/config.bundle")->Required);

    FileDefinitionAndMainJsonBundleUrl url(files.at("resources/config.bundle"), main);
    auto bundle = cache->Get(&url);
    // The callback holds a reference to this local, so the wait below must see the answer before
    // the test goes on.
    bool answered = false;
    bundle->Load(false, [&](const std::shared_ptr<BundleCaching::Bundle>&) { answered = true; });
    ASSERT_TRUE(RunUntilHttp([&] { return answered; }));
    // An answer alone may also mean Error; the state has to be checked before EngineBundle is
    // used.
    ASSERT_EQ(bundle->State, BundleCaching::BundleState::Created) << bundle->Error;
    auto text = bundle->EngineBundle->LoadFirstOfKind(IO::ZipAssetKind::Text);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text->begin(), text->end()), R"({"preloader":2})");
}
}  // namespace

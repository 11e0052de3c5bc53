#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/CoreBase.h"
#include "app/Parameters.h"
#include "content/BundlesPreloader.h"
#include "content/ContentTestBase.h"
#include "content/MainJson.h"
#include "features/bank/BankManager.h"
#include "features/social/RateUsContent.h"
#include "net/JSON.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "rules/DataHelperUrls.h"

using TestSupport::ContentServer;

namespace
{
class MainJsonTest : public ContentTests::ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        auto* root = Engine::SceneObject::Create("Core");
        params = root->AddComponent<Parameters>();
        CoreBase::SetParams(params);
        params->Version = ::Version{1, 20, 3, 7};
        params->MainJsonRoot = server.Root();
        params->TextureCompression = "etc2";
        preloader =
            Engine::SceneObject::Create(BundlesPreloader::ObjectName)->AddComponent<BundlesPreloader>();
    }

    static std::shared_ptr<MainJson> Main()
    {
        return std::make_shared<MainJson>(MainJsonType::MainJson, ::Version{1, 20, 3, 7});
    }
    static std::shared_ptr<MainJson> Additional(const std::string& version)
    {
        return MainJson::FromVersionText(MainJsonType::AdditionalMainJson, version);
    }

    // Parses the document text into the record as the worker job would.
    void Parse(MainJson& mainJson, const std::string& text)
    {
        mainJson.Json = SimpleJson::JSON::Parse(text);
        BundlesPreloader::ParseMainJson(mainJson, params);
    }

    bool Download(const std::shared_ptr<MainJson>& mainJson)
    {
        bool ended = false;
        preloader->StartRoutine(
            [this, mainJson, &ended]() -> Engine::Routine
            {
                Engine::Run load(preloader->LoadMainJsonCoroutine(mainJson));
                co_await load;
                ended = true;
            });
        return RunUntilHttp([&] { return ended; });
    }

    Parameters* params = nullptr;
    BundlesPreloader* preloader = nullptr;
};

TEST_F(MainJsonTest, AddressLeavesOutTheRevisionAndNamesThePlatformFolder)
{
    EXPECT_EQ(BundlesPreloader::BuildMainJsonUrl(*Main()),
              server.Root() + "versions/1.20.3/and_etc2/main.json");
    EXPECT_EQ(BundlesPreloader::BuildMainJsonUrl(*Additional("1.4.0")),
              server.Root() + "versions/1.4.0/and_etc2/main.json");

    const std::vector<std::pair<std::string, std::string>> symbols = {{"etc2", "and_etc2"},
                                                                      {"AMZ_astc", "AMZ_astc"},
                                                                      {"ios_pvr", "ios_pvr"},
                                                                      {"and_atc", "and_atc"},
                                                                      {"", "and_"}};
    for (const auto& [compression, symbol] : symbols)
    {
        params->TextureCompression = compression;
        EXPECT_EQ(BundlesPreloader::GetMainJsonPlatformSymbol(), symbol) << compression;
    }
    Engine::Application::SetPlatformName("IPhonePlayer");
    EXPECT_EQ(BundlesPreloader::GetMainJsonPlatformSymbol(), "ios_etc2");
    Engine::Application::SetPlatformName("WebGLPlayer");
    EXPECT_EQ(BundlesPreloader::GetMainJsonPlatformSymbol(), "webgl");

    params->Version.reset();
    EXPECT_EQ(BundlesPreloader::BuildMainJsonUrl(*Main()), "");
}

TEST_F(MainJsonTest, DownloadParsesTheDocumentAndQuotesTheAddressWithoutItsSuffix)
{
    const std::string path = "versions/1.20.3/and_etc2/main.json";
    server.Serve(path, std::string(R"({"cdn":"http://cdn/","files":"files.bundle"})"));
    auto first = Main();
    ASSERT_TRUE(Download(first));
    EXPECT_TRUE(first->Error.empty()) << first->Error;
    ASSERT_TRUE(first->Json);
    EXPECT_EQ(first->Url, server.Url(path));
    EXPECT_EQ(first->State, MainJson::StateType::None);

    driver.RunFor(1);
    auto second = Main();
    ASSERT_TRUE(Download(second));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Path, requests[1].Path);
    EXPECT_TRUE(requests[0].Query.starts_with("hash="));
    EXPECT_NE(requests[0].Query, requests[1].Query);
}

TEST_F(MainJsonTest, FailedDownloadAndUnparsableBodySetTheError)
{
    auto missing = Main();
    ASSERT_TRUE(Download(missing));
    EXPECT_FALSE(missing->Json);
    EXPECT_TRUE(missing->Error.starts_with("'HTTP/1.1 404")) << missing->Error;
    EXPECT_TRUE(missing->Error.ends_with("'.\nMain JSON: '" + missing->Url + "'")) << missing->Error;

    server.Serve("versions/1.20.3/and_etc2/main.json", std::string("   "));
    auto blank = Main();
    ASSERT_TRUE(Download(blank));
    EXPECT_FALSE(blank->Json);
    EXPECT_EQ(blank->Error, "Failed to parse: '" + blank->Url + "'");
}

TEST_F(MainJsonTest, CommonKeysOfEveryManifest)
{
    auto mainJson = Main();
    Parse(*mainJson,
          R"({"cdn":"http:\\\\cdn\\a\\","files":"f.bundle","additionalVersions":["1.4.0","1.3.0","1.4.0"]})");
    EXPECT_TRUE(mainJson->Error.empty()) << mainJson->Error;
    EXPECT_EQ(mainJson->RootPath, "http://cdn/a/");
    EXPECT_EQ(mainJson->FilesAssetUrl, "f.bundle");
    EXPECT_EQ(
        std::vector<std::string>(mainJson->AdditionalVersions.begin(), mainJson->AdditionalVersions.end()),
        (std::vector<std::string>{"1.4.0", "1.3.0"}));

    auto noRoot = Main();
    Parse(*noRoot, R"({"files":"f.bundle"})");
    EXPECT_EQ(noRoot->Error, "Empty [main] root CDN path");
    auto noFiles = Additional("1.4.0");
    Parse(*noFiles, R"({"cdn":"x"})");
    EXPECT_EQ(noFiles->Error, "Empty [additional 1.4.0] asset file path");
    auto empty = Main();
    empty->RootPath = "stale";
    Parse(*empty, "{}");
    EXPECT_TRUE(empty->Error.empty());
    EXPECT_EQ(empty->RootPath, "");
    EXPECT_EQ(empty->FilesAssetUrl, "");
}

TEST_F(MainJsonTest, MainManifestAppliesTheServiceSettings)
{
    params->FaqUrl = "old-faq";
    auto mainJson = Main();
    Parse(*mainJson, R"({"cdn":"c","files":"f",
        "fbGroup":"fb","helpRu":"hr","helpEn":"he","supportEn":"se","supportRu":"sr","bankUpdateTime":42,
        "supportTiketSystem":{"enabled":true,"stsUrl":"sts"},
        "newHelpURL":[{"lang":"en","url":"e1"},{"lang":"de","url":"d"},{"lang":"en","url":"e2"},7],
        "newQuestionURL":[{"lang":"ru","url":"q"}],
        "rate":{"enabled":true,"stars":{"1":"one","5":"five"}},
        "faq":"","termsOfUseVersion":3,"termsOfUseUrl":"tou","touShowingType":2,"citySkin":"",
        "server":{"ip":"10.1.1.1","port":7000},
        "maintenance":{"enabled":true},"update":{"enabled":true,"url":"u","required":true}})");
    EXPECT_TRUE(mainJson->Error.empty()) << mainJson->Error;
    EXPECT_EQ(DataHelper::FBGroupnUrl, "fb");
    EXPECT_EQ(DataHelper::HelpUrlRu, "hr");
    EXPECT_EQ(DataHelper::HelpUrlEn, "he");
    EXPECT_EQ(DataHelper::QuestionUrlEn, "se");
    EXPECT_EQ(DataHelper::QuestionUrlRu, "sr");
    EXPECT_EQ(BankManager::TimeToRefreshAvailable, 42);
    EXPECT_TRUE(DataHelper::SupportTiketSystemEnabled);
    EXPECT_EQ(DataHelper::SupportTiketSystemUrl, "sts");
    EXPECT_EQ(DataHelper::SupportConversationSystemUrl, "");
    EXPECT_EQ(DataHelper::HelpURLs.at("en"), "e2");
    EXPECT_EQ(DataHelper::HelpURLs.at("de"), "d");
    EXPECT_EQ(DataHelper::QuestionURLs.at("ru"), "q");
    EXPECT_TRUE(params->RateUsEnabled);
    EXPECT_EQ(RateUsContent::OneStarUrl, "one");
    EXPECT_EQ(RateUsContent::TwoStarUrl, "");
    EXPECT_EQ(RateUsContent::FiveStarUrl, "five");
    EXPECT_EQ(params->FaqUrl, "old-faq");
    EXPECT_EQ(params->TermsOfUseVersion, 3);
    EXPECT_EQ(params->TermsOfUseUrl, "tou");
    EXPECT_EQ(params->TermsOfUseShowingType, TermsOfUseShowingType::Simple);
    EXPECT_EQ(params->CitySkin, "default");
    EXPECT_EQ(params->Ip, "10.1.1.1");
    EXPECT_EQ(params->Port, 7000);
    EXPECT_TRUE(mainJson->IsMaintenance);
    EXPECT_TRUE(mainJson->IsUpdate);
    EXPECT_EQ(mainJson->UpdateUrl, "u");
    EXPECT_TRUE(mainJson->UpdateRequired);
}

TEST_F(MainJsonTest, SwitchedOffOrIncompleteObjectsChangeNothing)
{
    params->CitySkin = "winter";
    auto mainJson = Main();
    Parse(*mainJson, R"({"cdn":"c","files":"f",
        "supportTiketSystem":{"enabled":false,"stsUrl":"sts"},
        "update":{"enabled":true,"url":"u"},"maintenance":{"enabled":false}})");
    EXPECT_FALSE(DataHelper::SupportTiketSystemEnabled);
    EXPECT_EQ(DataHelper::SupportTiketSystemUrl, "");
    EXPECT_FALSE(mainJson->IsUpdate);
    EXPECT_EQ(mainJson->UpdateUrl, "");
    EXPECT_FALSE(mainJson->IsMaintenance);
    EXPECT_EQ(params->CitySkin, "winter");
    EXPECT_EQ(BankManager::TimeToRefreshAvailable, BankManager::DefaultTimeToRefreshAvailable);
}

TEST_F(MainJsonTest, AdditionalManifestReadsOnlyItsContentKeys)
{
    const int32_t port = params->Port;
    auto additional = Additional("1.4.0");
    Parse(*additional, R"({"cdn":"c","files":"f","citySkin":"night","server":{"ip":"1.2.3.4","port":1},
        "maintenance":{"enabled":true},"update":{"enabled":true,"url":"u","required":false},"bankUpdateTime":5})");
    EXPECT_TRUE(additional->Error.empty());
    EXPECT_EQ(params->CitySkin, "default");
    EXPECT_EQ(params->Port, port);
    EXPECT_NE(params->Ip, "1.2.3.4");
    EXPECT_FALSE(additional->IsMaintenance);
    EXPECT_FALSE(additional->IsUpdate);
    EXPECT_EQ(BankManager::TimeToRefreshAvailable, BankManager::DefaultTimeToRefreshAvailable);
}

// A port no socket can use keeps the one in place.
TEST_F(MainJsonTest, ServerPortOutsideTheRangeKeepsThePort)
{
    for (const std::string port : {"0", "-1", "65536", "\"x\""})
    {
        params->Port = 9999;
        auto mainJson = Main();
        Parse(*mainJson, R"({"cdn":"c","files":"f","server":{"ip":"h","port":)" + port + "}}");
        EXPECT_EQ(params->Port, 9999) << port;
        EXPECT_EQ(params->Ip, "h");
    }
    auto mainJson = Main();
    Parse(*mainJson, R"({"cdn":"c","files":"f","server":{"ip":"h","port":65535}})");
    EXPECT_EQ(params->Port, 65535);
}

TEST_F(MainJsonTest, PhraseSorterAndVersionTexts)
{
    EXPECT_EQ(Main()->PhraseForLog(), "[main]");
    EXPECT_EQ(Additional("1.4.0")->PhraseForLog(), "[additional 1.4.0]");
    EXPECT_FALSE(Additional("1.4"));
    EXPECT_FALSE(Additional("one.two.three"));
    std::vector<std::shared_ptr<MainJson>> list = {Additional("1.2.3.0"), Additional("1.10.0"),
                                                   Additional("1.2.3"), Additional("1.2.4")};
    std::sort(list.begin(), list.end(), MainJsonSorter());
    std::vector<std::string> order;
    for (const auto& item : list)
        order.push_back(item->Version.ToString());
    EXPECT_EQ(order, (std::vector<std::string>{"1.2.3", "1.2.3.0", "1.2.4", "1.10.0"}));
}
}  // namespace

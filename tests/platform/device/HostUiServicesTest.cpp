#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/device/Display.h"
#include "platform/device/EmbeddedBrowser.h"
#include "platform/device/HostMessages.h"
#include "platform/device/SocialSignIn.h"
#include "platform/device/TrackingConsent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "support/FrameDriver.h"

using namespace Device;
using testing::ElementsAre;

namespace
{
class BrowserReceiver : public Engine::Behaviour, public IHostMessageReceiver
{
public:
    bool ReceiveHostMessage(std::string_view method, const std::string& data) override
    {
        received.push_back(std::string(method) + (data.empty() ? "" : ":" + data));
        return true;
    }
    std::vector<std::string> received;
};
}  // namespace

TEST(EmbeddedBrowserTest, TheHostAnswersShowNavigateAndBack)
{
    TestSupport::FrameDriver driver;
    auto* receiver = Engine::SceneObject::Create("Browser")->AddComponent<BrowserReceiver>();
    EmbeddedBrowser::SetReceiverObject("Browser");
    EmbeddedBrowser::setBrowserProgressBarColor(0xFF00FF);
    EmbeddedBrowser::showBrowser();
    EmbeddedBrowser::navigateBrowser("https://a.example/1");
    EmbeddedBrowser::navigateBrowser("https://a.example/2");
    EmbeddedBrowser::goBrowserBack();
    EmbeddedBrowser::goBrowserBack();
    EmbeddedBrowser::resizeBrowser(1152, 490, 600);
    driver.RunFrames(1);
    EXPECT_THAT(receiver->received,
                ElementsAre("BrowserShowedEvent", "NavigateUrlEvent:https://a.example/1",
                            "NavigateUrlEvent:https://a.example/2", "NavigateUrlEvent:https://a.example/1",
                            "GoBrowserBackEvent"));
    EXPECT_TRUE(EmbeddedBrowser::IsShown());
    EXPECT_EQ(EmbeddedBrowser::Calls().LastArgs("resizeBrowser"),
              (std::vector<std::string>{"1152", "490", "600"}));
    EmbeddedBrowser::hideBrowser();
    EXPECT_FALSE(EmbeddedBrowser::IsShown());
    EmbeddedBrowser::SetKeyboardHeight(320);
    EXPECT_EQ(EmbeddedBrowser::getKeyboardHeight(), 320);
    UrlOpener::OpenURL("https://support.example");
    EXPECT_EQ(UrlOpener::Calls().LastArgs("OpenURL"), std::vector<std::string>{"https://support.example"});
}

TEST(TrackingConsentTest, WithoutAPromptTheCallbackRunsAtOnce)
{
    int called = 0;
    TrackingConsent::Request([&] { ++called; });
    TrackingConsent::Request(nullptr);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(TrackingConsent::Calls().Count("Request"), 2u);
}

TEST(DisplayTest, TheSafeAreaIsTheScreenLessItsCutouts)
{
    EXPECT_FALSE(Display::HasCutout());
    EXPECT_EQ(Display::SafeArea(), (Display::Rect{0, 0, 1080, 1920}));
    Display::SetCutoutInsets({80, 40, 0, -5});
    EXPECT_TRUE(Display::HasCutout());
    EXPECT_EQ(Display::CutoutInsets(), (Display::Insets{80, 40, 0, 0}));
    EXPECT_EQ(Display::SafeArea(), (Display::Rect{0, 40, 1080, 1800}));
    Display::SetSize(100, 100);
    Display::SetCutoutInsets({80, 40, 0, 0});
    EXPECT_EQ(Display::SafeArea().height, 0.f);
}

TEST(SocialSignInTest, AnswersArriveNextFrameAndAreSettable)
{
    TestSupport::FrameDriver driver;
    bool initialized = false;
    SocialSignIn::Init([&] { initialized = true; });
    EXPECT_FALSE(SocialSignIn::IsInitialized());
    driver.RunFrames(1);
    EXPECT_TRUE(initialized);
    std::vector<std::string> results;
    SocialSignIn::LogInWithReadPermissions(
        {"email", "public_profile"}, [&](const SocialSignIn::LoginResult& result)
        { results.push_back(result.cancelled ? "cancelled" : "error:" + result.error); });
    driver.RunFrames(1);
    EXPECT_FALSE(SocialSignIn::IsLoggedIn());
    SocialSignIn::SetLoginAnswer({"", false}, "1234");
    SocialSignIn::LogInWithReadPermissions(
        {"email"}, [&](const SocialSignIn::LoginResult&) { results.push_back("in"); });
    SocialSignIn::SetGraphAnswer({"", R"({"name":"Eirik"})"});
    SocialSignIn::API("/me", "GET",
                      [&](const SocialSignIn::GraphResult& result) { results.push_back(result.rawResult); });
    driver.RunFrames(1);
    EXPECT_THAT(results, ElementsAre("cancelled", "in", R"({"name":"Eirik"})"));
    EXPECT_EQ(SocialSignIn::AccessTokenUserId(), "1234");
    EXPECT_EQ(SocialSignIn::Calls().LastArgs("LogInWithReadPermissions"), std::vector<std::string>{"email"});
    SocialSignIn::LogOut();
    EXPECT_FALSE(SocialSignIn::IsLoggedIn());

    bool signedIn = false;
    Achievements::SignIn([&](bool ok) { signedIn = ok; });
    Achievements::SetAchievement("CgkI", 3);
    driver.RunFrames(1);
    EXPECT_FALSE(signedIn);
    EXPECT_FALSE(Achievements::IsSupported());
    EXPECT_THAT(Achievements::Calls().Names(), ElementsAre("SignIn", "SetAchievement"));
}

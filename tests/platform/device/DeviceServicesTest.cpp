#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/device/BillingClient.h"
#include "platform/device/Clipboard.h"
#include "platform/device/CrashReporter.h"
#include "platform/device/HostMessages.h"
#include "platform/device/KeyboardActivity.h"
#include "platform/device/LocalNotificationManager.h"
#include "platform/device/PlayAgeSignalsBridge.h"
#include "platform/device/PushMessagingService.h"
#include "platform/device/StorefrontBridge.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "support/FrameDriver.h"

using namespace Device;
using testing::ElementsAre;

namespace
{
struct Received
{
    std::string method;
    std::string data;
};

// Takes every message sent to its object.
class Sink : public Engine::Behaviour, public IHostMessageReceiver
{
public:
    bool ReceiveHostMessage(std::string_view method, const std::string& data) override
    {
        received.push_back({std::string(method), data});
        return true;
    }
    std::vector<Received> received;
};

Sink* MakeSink(const std::string& name)
{
    return Engine::SceneObject::Create(name)->AddComponent<Sink>();
}
}  // namespace

TEST(LocalNotificationManagerTest, NotificationsFireWhenTheClockPassesThem)
{
    TestSupport::FrameDriver driver;
    LocalNotificationManager::CreateNotificationChannel("Default");
    const int32_t soon = LocalNotificationManager::SheduleNotification("t", "c", 90, "", "popup_icon", 2);
    const int32_t past = LocalNotificationManager::SheduleNotification("t", "c", -10, "", "popup_icon", 1);
    const int32_t later = LocalNotificationManager::SheduleNotification("t", "c", 3600, "", "popup_icon", 0);
    EXPECT_EQ(soon, 1);
    EXPECT_EQ(past, 2);
    EXPECT_TRUE(LocalNotificationManager::IsNotificationTriggered(past));
    EXPECT_FALSE(LocalNotificationManager::IsNotificationTriggered(soon));
    driver.Clock().Advance(89.5);
    EXPECT_FALSE(LocalNotificationManager::IsNotificationTriggered(soon));
    driver.Clock().Advance(0.5);
    EXPECT_TRUE(LocalNotificationManager::IsNotificationTriggered(soon));
    LocalNotificationManager::CancelAllNotifications();
    driver.Clock().Advance(7200);
    EXPECT_FALSE(LocalNotificationManager::IsNotificationTriggered(later));
    EXPECT_THAT(LocalNotificationManager::Fired(), ElementsAre(past, soon));
    EXPECT_EQ(LocalNotificationManager::Scheduled()[0].channel, "Default");
    EXPECT_EQ(LocalNotificationManager::Calls().LastArgs("SheduleNotification"),
              (std::vector<std::string>{"t", "c", "3600", "", "popup_icon", "0"}));
    LocalNotificationManager::SetFailing(true);
    EXPECT_EQ(LocalNotificationManager::SheduleNotification("t", "c", 5, "", "", 0), 0);
    EXPECT_FALSE(LocalNotificationManager::IsNotificationTriggered(999));
}

TEST(HostBridgesTest, ScriptedAnswersArriveAsHostMessages)
{
    TestSupport::FrameDriver driver;
    Sink* sink = MakeSink("Caller");
    PlayAgeSignalsBridge::QueueAnswer({false, R"({"errorCode":"NETWORK_ERROR"})", false});
    PlayAgeSignalsBridge::QueueAnswer({true, "ignored", true});
    PlayAgeSignalsBridge::checkAgeSignals("Caller", "OnOk", "OnError");
    PlayAgeSignalsBridge::checkAgeSignals("Caller", "OnOk", "OnError");
    PlayAgeSignalsBridge::checkAgeSignals("Caller", "OnOk", "OnError");
    StorefrontBridge::getStoreCountry("Caller", "OnCountry", "OnCountryError");
    StorefrontBridge::SetAnswer(StorefrontBridge::Mode::Success, "DE");
    StorefrontBridge::getStoreCountry("Caller", "OnCountry", "OnCountryError");
    EXPECT_TRUE(sink->received.empty());
    driver.RunFrames(1);
    ASSERT_EQ(sink->received.size(), 4u);
    EXPECT_EQ(sink->received[0].method, "OnError");
    EXPECT_EQ(sink->received[0].data, R"({"errorCode":"NETWORK_ERROR"})");
    EXPECT_EQ(sink->received[1].method, "OnOk");
    EXPECT_EQ(sink->received[1].data, R"({"userStatus":null})");
    EXPECT_EQ(sink->received[2].method, "OnCountryError");
    EXPECT_EQ(sink->received[3].method, "OnCountry");
    EXPECT_EQ(sink->received[3].data, "DE");
    EXPECT_EQ(PlayAgeSignalsBridge::Calls().Count("checkAgeSignals"), 3u);
    StorefrontBridge::SetAnswer(StorefrontBridge::Mode::Throw);
    EXPECT_THROW(StorefrontBridge::getStoreCountry("Caller", "a", "b"), std::runtime_error);
}

TEST(HostBridgesTest, ClipboardRequestIsAnsweredWithAPasteMessage)
{
    TestSupport::FrameDriver driver;
    Sink* sink = MakeSink(KeyboardActivity::ReceiverObject);
    Clipboard::SetText("copied text");
    KeyboardActivity::requestClipboardString();
    KeyboardActivity::showKeyboard(2);
    EXPECT_TRUE(KeyboardActivity::isKeyboardVisible());
    driver.RunFrames(1);
    ASSERT_EQ(sink->received.size(), 1u);
    EXPECT_EQ(sink->received[0].method, "PasteEvent");
    EXPECT_EQ(sink->received[0].data, "copied text");
    EXPECT_THAT(KeyboardActivity::Calls().Names(),
                ElementsAre("requestClipboardString", "showKeyboard", "isKeyboardVisible"));
}

namespace
{
class BillingListener : public BillingClient::Listener
{
public:
    void OnBillingSetupFinished(int32_t code) override { log.push_back("setup:" + std::to_string(code)); }
    void OnBillingServiceDisconnected() override { log.push_back("disconnected"); }
    void OnConsumeResponse(int32_t code, const std::string& token) override
    {
        log.push_back("consume:" + std::to_string(code) + ":" + token);
    }
    void OnPurchasesUpdated(int32_t code, const std::vector<BillingClient::Purchase>& purchases) override
    {
        log.push_back("purchases:" + std::to_string(code) + ":" + std::to_string(purchases.size()));
    }
    void OnQueryPurchasesResponse(int32_t code, const std::vector<BillingClient::Purchase>& held) override
    {
        log.push_back("held:" + std::to_string(code) + ":" + std::to_string(held.size()));
    }
    void OnProductDetailsResponse(int32_t code,
                                  const std::vector<BillingClient::ProductDetails>& details) override
    {
        log.push_back("details:" + std::to_string(code) + ":" + std::to_string(details.size()));
    }
    std::vector<std::string> log;
};
}  // namespace

TEST(BillingClientTest, UnavailableByDefaultAndScriptableToBuy)
{
    TestSupport::FrameDriver driver;
    BillingListener listener;
    BillingClient::StartConnection(&listener, "Billing");
    BillingClient::QueryProductDetails({"gems_1"}, "inapp");
    driver.RunFrames(1);
    EXPECT_THAT(listener.log, ElementsAre("setup:3", "details:3:0"));

    listener.log.clear();
    BillingClient::Set().responseCode = BillingClient::Ok;
    BillingClient::Set().purchaseResponseCode = BillingClient::Ok;
    BillingClient::Set().products = {{"gems_1", "inapp", "0,99 €", "EUR", 990000}};
    BillingClient::StartConnection(&listener, "Billing");
    BillingClient::QueryProductDetails({"gems_1", "gems_2"}, "inapp");
    BillingClient::LaunchBillingFlow("gems_1", "account", "payload");
    BillingClient::QueryPurchases("inapp");
    BillingClient::Consume("token-1");
    driver.RunFrames(1);
    EXPECT_THAT(listener.log,
                ElementsAre("setup:0", "details:0:1", "purchases:0:1", "held:0:1", "consume:0:token-1"));

    // Answers queued for a listener that has gone are dropped.
    listener.log.clear();
    BillingClient::QueryPurchases("inapp");
    BillingClient::Disconnect(&listener);
    driver.RunFrames(1);
    EXPECT_TRUE(listener.log.empty());
}

TEST(PushMessagingServiceTest, ATokenIsKeptAndRaised)
{
    std::vector<std::string> tokens;
    PushMessagingService::TokenReceived().Add([&](const std::string& token) { tokens.push_back(token); });
    PushMessagingService::SetToken("abc");
    EXPECT_THAT(tokens, ElementsAre("abc"));
    EXPECT_EQ(PushMessagingService::Token(), "abc");
    PushMessagingService::CFMS_SetParameter("name", "Eirik");
    EXPECT_EQ(PushMessagingService::Calls().LastArgs("CFMS_SetParameter"),
              (std::vector<std::string>{"name", "Eirik"}));
}

TEST(CrashReporterTest, CallbacksDecideWhatIsSent)
{
    CrashReporter::SetUser("42", "email", "name");
    CrashReporter::AddMetadata("user", "loginid", {{"lid", "x"}});
    int seen = 0;
    CrashReporter::AddOnError(
        [&](CrashReporter::Report& report)
        {
            ++seen;
            return report.errors.front().message != "drop";
        });
    EXPECT_TRUE(CrashReporter::Notify({{"std::runtime_error", "boom", "a.cpp:1 f"}}));
    EXPECT_FALSE(CrashReporter::Notify({{"std::runtime_error", "drop", "a.cpp:2 g"}}));
    EXPECT_EQ(seen, 2);
    ASSERT_EQ(CrashReporter::Sent().size(), 1u);
    EXPECT_EQ(CrashReporter::Sent()[0].user.id, "42");
    EXPECT_EQ(CrashReporter::Sent()[0].metadata.at("user").at("loginid").at("lid"), "x");
}

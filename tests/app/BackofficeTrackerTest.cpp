/*
 * Checks what the tracker sends to the attribution and analytics services, using their recorded
 * calls as evidence. Most tests build a scene, bring a tracker to the ready state, clear the
 * startup calls, then push an event and compare the names each service received. Others hold back
 * or refuse a service to see what is dropped and what waits. Once-only marks are read from the
 * preference store, and frames are run by hand because starting and destroying take effect there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/BackofficeTracker.h"
#include "app/CoreBase.h"
#include "app/Game.h"
#include "app/Parameters.h"
#include "app/config/Config.h"
#include "data/MatData.h"
#include "features/bank/CommonInAppBilling.h"
#include "net/JSON.h"
#include "net/ServerController.h"
#include "net/SocketEventData.h"
#include "platform/device/AnalyticsService.h"
#include "platform/device/AttributionService.h"
#include "platform/engine/Object.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/SceneObject.h"
#include "server_plugins/MatPlugin.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"

namespace
{
using Device::AnalyticsService;
using Device::AttributionService;
using Type = BackofficeTracker::MATEventTypes;

std::vector<std::string> AttributionEvents()
{
    std::vector<std::string> names;
    for (const auto& call : AttributionService::Calls())
    {
        // Other recorded calls, such as Start or SetCustomerUserId, are left out so that tests
        // compare event names alone.
        if (call.Method == "SendEvent")
            names.push_back(call.Name);
    }
    return names;
}

std::vector<std::string> AnalyticsEvents()
{
    std::vector<std::string> names;
    for (const auto& call : AnalyticsService::Calls())
    {
        if (call.Method == "LogEvent")
            names.push_back(call.Name);
    }
    return names;
}

// Builds the push data from its type alone: 9 becomes the JSON {"et":9}.
std::shared_ptr<Data::MatData> Mat(int32_t type)
{
    return Data::Make<Data::MatData>(SimpleJson::JSON::Parse("{\"et\":" + std::to_string(type) + "}"));
}

// Sets up the core scene with a known login id, client version and advertising id; tests look for
// the first two in what is sent. The tracker is left to each test, since some need one that has
// not started.
class BackofficeTrackerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        root = Engine::SceneObject::Create("Core");
        params = root->AddComponent<Parameters>();
        root->AddComponent<Core>();
        game = root->AddComponent<Game>();
        params->LoginId = "login-1";
        params->VersionValue = "1.2.3";
        AttributionService::SetAdvertisingIdAnswer("ad-id");
    }

    // A tracker with both services ready.
    BackofficeTracker* ReadyTracker()
    {
        auto* tracker = Engine::SceneObject::Create("Tracker")->AddComponent<BackofficeTracker>();
        // The tracker needs a frame to start before InitAnalytic can bring the services up.
        driver.RunFrames(1);
        tracker->InitAnalytic();
        EXPECT_TRUE(tracker->IsCloudInited());
        EXPECT_TRUE(tracker->IsAttributionInited());
        // Startup leaves calls of its own; with them cleared, tests can count calls and index them
        // from 0.
        AttributionService::ClearCalls();
        AnalyticsService::ClearCalls();
        return tracker;
    }

    TestSupport::FrameDriver driver;
    Engine::SceneObject* root = nullptr;
    Parameters* params = nullptr;
    Game* game = nullptr;
};

TEST_F(BackofficeTrackerTest, OnceEventsAreSentOncePerInstallationOthersEveryTime)
{
    auto* tracker = ReadyTracker();
    tracker->TrackBothEvents(BackofficeTracker::NEW_USER);
    tracker->TrackBothEvents(BackofficeTracker::NEW_USER);
    tracker->TrackBothEvents(BackofficeTracker::RE_LOGIN);
    tracker->TrackBothEvents(BackofficeTracker::RE_LOGIN);
    // One list serves both services, as each must receive the same names in the same order.
    const std::vector<std::string> expected = {"NewUser", "ReLogin", "ReLogin"};
    EXPECT_EQ(AttributionEvents(), expected);
    EXPECT_EQ(AnalyticsEvents(), expected);
    EXPECT_EQ(Engine::PreferenceStore::GetInt("OnceEvent_NewUser"), 1);
    // A repeatable event leaves no mark at all, not even a zero.
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("OnceEvent_ReLogin"));
}

// The mark records the attempt, not the delivery: an event tried too early is used up and is not
// sent once the services are ready.
TEST_F(BackofficeTrackerTest, OnceMarkIsSetEvenWhenTheServicesDroppedTheEvent)
{
    auto* tracker = Engine::SceneObject::Create("Tracker")->AddComponent<BackofficeTracker>();
    // Not started yet: neither service is ready.
    tracker->TrackBothEvents(BackofficeTracker::SIGNIN);
    EXPECT_TRUE(AttributionEvents().empty());
    EXPECT_TRUE(AnalyticsEvents().empty());
    driver.RunFrames(1);
    tracker->InitAnalytic();
    // Without this check, the silence below could come from a service that is still off instead of
    // from the mark.
    ASSERT_TRUE(tracker->IsCloudInited());
    AttributionService::ClearCalls();
    AnalyticsService::ClearCalls();
    tracker->TrackBothEvents(BackofficeTracker::SIGNIN);
    EXPECT_TRUE(AttributionEvents().empty());
    EXPECT_TRUE(AnalyticsEvents().empty());
}

// The user id travels under the same key in both services, as one entry among the attribution
// values and as the single parameter in analytics.
TEST_F(BackofficeTrackerTest, FunnelEventWithUserIdCarriesIt)
{
    auto* tracker = ReadyTracker();
    tracker->TrackBothEvents(BackofficeTracker::AUTH, "42");
    ASSERT_EQ(AttributionService::Calls().size(), 1u);
    EXPECT_EQ(AttributionService::Calls()[0].Values.at("customer_user_id"), "42");
    ASSERT_EQ(AnalyticsService::Calls().size(), 1u);
    EXPECT_EQ(AnalyticsService::Calls()[0].ParameterKey, "customer_user_id");
    EXPECT_EQ(AnalyticsService::Calls()[0].ParameterValue, "42");
}

// Type 9 means a registration or a login depending on IsExistsAccount. For a new account the
// second push repeats only the registration event, because NewUser and Signin are once-only; for
// an existing account both login events go out each time.
TEST_F(BackofficeTrackerTest, RegistrationPushes)
{
    auto* tracker = ReadyTracker();
    tracker->StatsEventHandler(UpdateTypes::Add, Mat(9));
    tracker->StatsEventHandler(UpdateTypes::Add, Mat(9));
    EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"af_complete_registration", "NewUser", "Signin",
                                                             "af_complete_registration"}));
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"registration_tutorial", "NewUser", "Signin",
                                                           "registration_tutorial"}));
    // The first analytics event carries the login id set by the fixture.
    EXPECT_EQ(AnalyticsService::Calls()[0].ParameterKey, "id");
    EXPECT_EQ(AnalyticsService::Calls()[0].ParameterValue, "login-1");

    AttributionService::ClearCalls();
    game->IsExistsAccount = true;
    tracker->StatsEventHandler(UpdateTypes::Add, Mat(9));
    tracker->StatsEventHandler(UpdateTypes::Add, Mat(9));
    EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"af_login", "ReLogin", "af_login", "ReLogin"}));
}

// Lists which service hears of each marketing type; an empty list means that service must get
// nothing. Types 1, 9 and 10 are absent here because they have tests of their own. One tracker
// serves all the rows, so both call records are cleared before each push and the type is printed
// on failure.
TEST_F(BackofficeTrackerTest, MarketingTypesToServices)
{
    struct Case
    {
        int32_t type;
        std::vector<std::string> attribution;
        std::vector<std::string> analytics;
    };
    const Case cases[] = {
        {-1, {}, {}},
        {0, {}, {}},
        {25, {}, {}},
        {2, {}, {"reaches_fifth_level"}},
        {3, {}, {"day_1_retention"}},
        {4, {}, {"day_7_retention"}},
        {5, {}, {"join_or_create_alliance"}},
        {6, {}, {"reaches_tenth_level"}},
        {7, {}, {"facebook_login"}},
        {8, {"af_tutorial_completion"}, {"complete_tutorial"}},
        {11, {}, {"Second_sign_in_on_reg_day"}},
        {12, {}, {"Total_Sessions_Duration"}},
        {13, {}, {"Total_Research"}},
        {14, {}, {"Total_Hero_Changes"}},
        {15, {}, {"Max_Level_City"}},
        {16, {}, {"Max_Level_Hero"}},
        {17, {}, {"Spend_Resources"}},
        {18, {"Non-Depositor-30-minutes-played_CV"}, {}},
        {19, {"Non-Depositor-3-sessions-played_CV"}, {}},
        {20, {}, {}},
        {21, {}, {}},
        {22, {}, {}},
        {23, {}, {}},
        {24, {"Non-Depositor-reached-hero-lvl-9_CV"}, {}},
    };
    auto* tracker = ReadyTracker();
    for (const Case& c : cases)
    {
        AttributionService::ClearCalls();
        AnalyticsService::ClearCalls();
        tracker->StatsEventHandler(UpdateTypes::Add, Mat(c.type));
        EXPECT_EQ(AttributionEvents(), c.attribution) << "type " << c.type;
        EXPECT_EQ(AnalyticsEvents(), c.analytics) << "type " << c.type;
    }
}

// The purchase event takes its price, currency and id from the static last-offer fields, so they
// must be filled before the push arrives.
TEST_F(BackofficeTrackerTest, DepositorPurchaseCarriesTheLastOffer)
{
    auto* tracker = ReadyTracker();
    CommonInAppBilling::LastOfferID = "1001";
    CommonInAppBilling::LastOfferCurrency = "EUR";
    CommonInAppBilling::LastOfferPrice = "4.99";
    tracker->StatsEventHandler(UpdateTypes::Add, Mat(10));
    ASSERT_EQ(AttributionService::Calls().size(), 1u);
    const auto& call = AttributionService::Calls()[0];
    EXPECT_EQ(call.Name, "af_purchase");
    // Copied into a vector of pairs so that the order of the entries is compared as well as their
    // content.
    const std::vector<std::pair<std::string, std::string>> values(call.Values.begin(), call.Values.end());
    EXPECT_EQ(values, (std::vector<std::pair<std::string, std::string>>{
                          {"af_revenue", "4.99"}, {"af_currency", "EUR"}, {"af_content_id", "1001"}}));
    EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{"depositor"});
}

// The mark's key is the stored user id followed by the event name, and its value is the client
// version. A repeat under 1.2.3 is silent, while moving to 1.2.4 lets the event through once more.
TEST_F(BackofficeTrackerTest, BecomeDepositorOncePerClientVersion)
{
    Engine::PreferenceStore::SetInt("ServerUserId", 77);
    auto* tracker = ReadyTracker();
    tracker->StatsEventHandler(UpdateTypes::Add, Mat(1));
    tracker->StatsEventHandler(UpdateTypes::Add, Mat(1));
    EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{"become_depositor"});
    EXPECT_EQ(Engine::PreferenceStore::GetString("77become_depositor"), "1.2.3");
    params->VersionValue = "1.2.4";
    tracker->StatsEventHandler(UpdateTypes::Add, Mat(1));
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"become_depositor", "become_depositor"}));
    EXPECT_TRUE(AttributionEvents().empty());
}

TEST_F(BackofficeTrackerTest, AttributionStartsOnceAndOnlyWhenEnabled)
{
    auto* tracker = Engine::SceneObject::Create("Tracker")->AddComponent<BackofficeTracker>();
    tracker->InitAttribution();
    tracker->InitAttribution();
    int starts = 0;
    // Each comparison adds 1 for a match, so the sum counts the Start calls among all recorded
    // ones.
    for (const auto& call : AttributionService::Calls())
        starts += call.Method == "Start";
    EXPECT_EQ(starts, 1);
    // The user id has to be the very first call, ahead of Start, so that the service starts
    // already knowing it.
    EXPECT_EQ(AttributionService::Calls().front().Method, "SetCustomerUserId");
    EXPECT_EQ(AttributionService::Calls().front().Name, "login-1");
}

TEST_F(BackofficeTrackerTest, DisabledAttributionIsNeverStarted)
{
    // The configuration is put in place before the tracker exists, so every later step sees
    // attribution switched off.
    Configs::Config::SetInstance(
        Data::Make<Configs::Config>(SimpleJson::JSON::Parse(R"({"appsflyer":{"enabled":false}})")));
    auto* tracker = Engine::SceneObject::Create("Tracker")->AddComponent<BackofficeTracker>();
    tracker->InitAttribution();
    tracker->SetAttributionToken("push-token");
    tracker->TrackAttributionEvent("af_login");
    EXPECT_FALSE(AttributionService::IsStarted());
    // Neither the push token nor the event may reach the service; both are dropped, not kept for
    // later.
    EXPECT_TRUE(AttributionService::Calls().empty());
}

// Only steps on the current list are reported. A name is built from the step number in three
// digits, then connect or register according to the flag, then the given text, and the whole is
// cut to 40 characters.
TEST_F(BackofficeTrackerTest, LoadStepEvents)
{
    auto* tracker = ReadyTracker();
    (void)tracker;
    using Step = CoreLoadingProgressType;
    // Empty until the begin-game reset.
    BackofficeTracker::CloudTrackLoadEvent(Step::LoginAuthenticationReceived, "login_auth_success", false);
    EXPECT_TRUE(AnalyticsEvents().empty());

    BackofficeTracker::ResetCloudLoadEvents();
    EXPECT_EQ(BackofficeTracker::TrackEvents().size(), 24u);
    BackofficeTracker::CloudTrackLoadEvent(Step::LoginAuthenticationReceived, "login_auth_success", false);
    BackofficeTracker::CloudTrackLoadEvent(Step::ProfileLoaded, "profile_loaded", true);
    // This step is not among the 24 set by the reset, so four calls yield three events.
    BackofficeTracker::CloudTrackLoadEvent(Step::BeginGame, "begin_game", false);
    BackofficeTracker::CloudTrackLoadEvent(Step::CityLoaded, "a_step_name_that_is_far_too_long_to_keep",
                                           false);
    EXPECT_EQ(AnalyticsEvents(),
              (std::vector<std::string>{"le_070_connect_login_auth_success", "le_008_register_profile_loaded",
                                        "le_100_connect_a_step_name_that_is_far_t"}));

    AnalyticsService::ClearCalls();
    // A null pointer and an empty list differ: null leaves the 24 steps in force, while an empty
    // list silences them all.
    BackofficeTracker::SetCloudLoadEvents(nullptr);
    EXPECT_EQ(BackofficeTracker::TrackEvents().size(), 24u) << "no list keeps the current one";
    const std::vector<int32_t> none;
    BackofficeTracker::SetCloudLoadEvents(&none);
    BackofficeTracker::CloudTrackLoadEvent(Step::CityLoaded, "city", false);
    EXPECT_TRUE(AnalyticsEvents().empty()) << "a configured empty list reports none";
    // Step 0 was left out after the reset; listing it makes the same call report, with its number
    // padded to 000.
    const std::vector<int32_t> some = {0};
    BackofficeTracker::SetCloudLoadEvents(&some);
    BackofficeTracker::CloudTrackLoadEvent(Step::BeginGame, "begin_game", false);
    EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{"le_000_connect_begin_game"});
}

// Holds the availability answer back to separate what is lost from what waits: an event sent
// meanwhile is dropped, while the user id is delivered once the service is up.
TEST_F(BackofficeTrackerTest, AnalyticsWaitsForTheDependencyCheck)
{
    AnalyticsService::HoldStatusAnswer(true);
    // The versions end up in the text in another order: the first follows gpgs, the second ga and
    // the third frb, while the fourth does not appear.
    auto* tracker = Engine::SceneObject::Create("Tracker")->AddComponent<BackofficeTracker>(
        false, BackofficeTracker::PluginVersions{"9", "8", "7", "6"});
    tracker->InitAnalytic();
    driver.RunFrames(3);
    EXPECT_FALSE(tracker->IsCloudInited());
    tracker->CloudTrackEvent("early");
    EXPECT_TRUE(AnalyticsService::Calls().empty());

    AnalyticsService::ReleaseStatus();
    driver.RunFrames(1);
    ASSERT_TRUE(tracker->IsCloudInited());
    // Exactly two calls prove that the early event was not queued.
    ASSERT_EQ(AnalyticsService::Calls().size(), 2u);
    EXPECT_EQ(AnalyticsService::Calls()[0].Name, "dev_lib_update");
    EXPECT_EQ(AnalyticsService::Calls()[0].ParameterValue, "frb7_gpgs9_ga8");
    EXPECT_EQ(AnalyticsService::Calls()[1].Method, "SetUserId") << "the user id waited for the service";
    EXPECT_EQ(AnalyticsService::Calls()[1].Name, "login-1");
}

// With a status answer of 3 the tracker logs a warning and stays off for good within the test;
// events and the user id are then dropped without reaching the service.
TEST_F(BackofficeTrackerTest, UnavailablePlatformServicesLeaveAnalyticsOff)
{
    AnalyticsService::SetStatusAnswer(3);
    TestSupport::LogCapture log;
    auto* tracker = Engine::SceneObject::Create("Tracker")->AddComponent<BackofficeTracker>();
    driver.RunFrames(2);
    EXPECT_FALSE(tracker->IsCloudInited());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "analytics service cannot start"));
    tracker->CloudTrackEvent("dropped");
    tracker->SetCloudUserId();
    EXPECT_TRUE(AnalyticsService::Calls().empty());
}

// A read without an answer logs an error and is not cached, so the next request asks again. Once
// an answer has come, its result is kept and a later change is not seen.
TEST_F(BackofficeTrackerTest, AdvertisingId)
{
    AttributionService::SetAdvertisingIdAnswer(std::nullopt);
    TestSupport::LogCapture log;
    auto* tracker = Engine::SceneObject::Create("Tracker")->AddComponent<BackofficeTracker>();
    EXPECT_EQ(tracker->AdvertisingId(), "");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "advertising id"));
    // Taken after the first read, so the difference below belongs to the static call alone.
    const int32_t reads = AttributionService::AdvertisingIdReads();
    EXPECT_EQ(BackofficeTracker::StaticAdvertisingId(), "");
    EXPECT_EQ(AttributionService::AdvertisingIdReads(), reads + 1) << "an empty cache reads again";
    AttributionService::SetAdvertisingIdAnswer("");
    EXPECT_EQ(BackofficeTracker::StaticAdvertisingId(), "00000000-0000-0000-0000-000000000000");
    AttributionService::SetAdvertisingIdAnswer("other");
    EXPECT_EQ(BackofficeTracker::StaticAdvertisingId(), "00000000-0000-0000-0000-000000000000") << "cached";
}

// Sends a raw server message through the controller to cover the whole path from JSON to event,
// then destroys the tracker while the controller lives on. The controller is created first so that
// its event is there when InitListeners subscribes.
TEST_F(BackofficeTrackerTest, MarketingPushThroughThePluginAndATrackerThatDiesFirst)
{
    Server::ServerController controller{nullptr};
    auto* tracker = ReadyTracker();
    tracker->InitListeners();
    // Type 18 would add an attribution event of its own if the second element were handled.
    controller.ProcessMessageHandler(std::make_shared<Server::SocketEventData>(
        Server::SocketEventType::GameMessage,
        SimpleJson::JSON::Parse(R"({"e":"usr.kms","evt":[{"et":8},{"et":18}]})")));
    EXPECT_EQ(AttributionEvents(), std::vector<std::string>{"af_tutorial_completion"})
        << "the first element only";

    Engine::Object::Destroy(tracker->Owner());
    // Destruction takes effect in the next frame, so the instance and the subscriptions are
    // checked only after it.
    driver.RunFrames(1);
    EXPECT_EQ(BackofficeTracker::Instance(), nullptr);
    EXPECT_TRUE(controller.Mat()->MatEvent.Empty());
    EXPECT_TRUE(AttributionService::DeepLinkReceived.Empty());
    // With the tracker gone, these last two calls have nothing to assert; they pass if no handler
    // reaches the dead object.
    AttributionService::DeepLinkReceived.Invoke("link");
    controller.ProcessMessageHandler(std::make_shared<Server::SocketEventData>(
        Server::SocketEventType::GameMessage,
        SimpleJson::JSON::Parse(R"({"e":"usr.kms","evt":[{"et":8}]})")));
}

// These helpers are static and need no scene, so the test does without the fixture.
TEST(BackofficeTrackerNames, LongNamesAreCutToForty)
{
    // One character over the limit loses exactly that character; shorter names come back
    // unchanged.
    EXPECT_EQ(BackofficeTracker::TryFixMessageLength(std::string(41, 'a')), std::string(40, 'a'));
    EXPECT_EQ(BackofficeTracker::TryFixMessageLength("short"), "short");
    const auto data = BackofficeTracker::GenerateEventData("", 2, "", "", "");
    EXPECT_EQ(data.at("af_quantity"), "2");
    // The quantity is the sole entry: arguments left blank add no keys.
    EXPECT_EQ(data.size(), 1u);
}
}  // namespace

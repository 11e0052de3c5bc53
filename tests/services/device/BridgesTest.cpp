/*
 * Runs the device services against scriptable platform bridges and checks both what a service
 * sends out and what it makes of the reply. The usual path is to set the bridge's answer, call the
 * service, step the engine with FrameDriver, then read the service's state and the calls the
 * bridge recorded. Bridges and services are reached through static functions, so state belongs to
 * the whole process, and a test that loops over scenarios has to reset it between them. Many
 * answers arrive on a later frame, so the order of setup, call, frames and check matters.
 */
#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/CoreBase.h"
#include "app/Parameters.h"
#include "net/SecurityServices.h"
#include "platform/core/StaticState.h"
#include "platform/device/AnalyticsService.h"
#include "platform/device/CrashReporter.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/GoogleServicesHelper.h"
#include "platform/device/HostMessages.h"
#include "platform/device/LocalNotificationManager.h"
#include "platform/device/PlayAgeSignalsBridge.h"
#include "platform/device/PushMessagingService.h"
#include "platform/device/StorefrontBridge.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "services/device/AgeSignalsCaller.h"
#include "services/device/BugsnagHelper.h"
#include "services/device/FirebaseHelper.h"
#include "services/device/LocalNotificationsAndroid.h"
#include "services/device/NativeExtension.h"
#include "services/device/StorefrontLocale.h"
#include "support/FrameDriver.h"

using namespace std::chrono;
using Device::CrashReporter;
using Device::LocalNotificationManager;
using Device::PlayAgeSignalsBridge;
using Device::StorefrontBridge;
using testing::ElementsAre;

namespace
{
// Cuts the engine clock to whole milliseconds before adding the delay, so the result can lie up to
// one millisecond early. The delays used with it leave room for that: 90900 ms still yields 90
// whole seconds.
LocalNotificationsAndroid::LocalTime NowPlus(milliseconds delay)
{
    return time_point_cast<milliseconds>(Engine::Time::Now()) + delay;
}
}  // namespace

TEST(LocalNotificationsTest, TheDelayIsTheWholeSecondsFromNow)
{
    TestSupport::FrameDriver driver;
    // 90.9 s gives 90: the fraction is dropped, not rounded up to 91.
    EXPECT_EQ(LocalNotificationsAndroid::DelaySeconds(NowPlus(milliseconds(90900))), 90);
    EXPECT_EQ(LocalNotificationsAndroid::DelaySeconds(NowPlus(seconds(-10))), -10);
    // -10.4 s gives -10, so the cut goes toward zero; rounding down would give -11.
    EXPECT_EQ(LocalNotificationsAndroid::DelaySeconds(NowPlus(milliseconds(-10400))), -10);
    // Centuries away: far past the 32-bit range and past what nanoseconds can hold.
    const auto farFuture = local_days{year(9999) / 12 / 31};
    const auto farPast = local_days{year(1) / 1 / 1};
    // An int32 count of seconds covers about 68 years each way. A date further off is held at the
    // nearest limit instead of wrapping round to the opposite sign.
    EXPECT_EQ(LocalNotificationsAndroid::DelaySeconds(farFuture), INT32_MAX);
    EXPECT_EQ(LocalNotificationsAndroid::DelaySeconds(farPast), INT32_MIN);
}

TEST(LocalNotificationsTest, AScheduledNotificationFiresWhenTheClockPassesIt)
{
    TestSupport::FrameDriver driver;
    LocalNotificationsAndroid::CreateNotificationChannel("Default");
    const int32_t id = LocalNotificationsAndroid::SheduleNotification(NowPlus(milliseconds(90900)), 3,
                                                                      "Title", "Text", "", "popup_icon");
    // The bridge receives the delay as whole seconds counted from now, not as a date, so 90.9 s
    // goes over as 90. The value 3, given second in the call, is the last argument here.
    EXPECT_EQ(LocalNotificationManager::Calls().LastArgs("SheduleNotification"),
              (std::vector<std::string>{"Title", "Text", "90", "", "popup_icon", "3"}));
    // After 89 s the 90 s sent to the bridge have not passed. The next 1.5 s bring the clock to
    // 90.5 s, which is past 90 but short of the 90.9 s asked for, so firing follows the cut delay.
    driver.RunFor(89.0, 0.5);
    EXPECT_FALSE(LocalNotificationsAndroid::IsNotificationTriggered(id));
    driver.RunFor(1.5, 0.5);
    EXPECT_TRUE(LocalNotificationsAndroid::IsNotificationTriggered(id));
    const int32_t far = LocalNotificationsAndroid::SheduleNotification(local_days{year(9999) / 1 / 1}, 0, "t",
                                                                       "c", "", "popup_icon");
    // A date outside the 32-bit range still gets a nonzero id, and that id can be cancelled like
    // any other.
    EXPECT_NE(far, 0);
    LocalNotificationsAndroid::CancelNotification(far);
    EXPECT_FALSE(LocalNotificationsAndroid::IsNotificationTriggered(far));
    // The one channel is the one created above; scheduling two notifications added none.
    EXPECT_THAT(LocalNotificationManager::Channels(), ElementsAre("Default"));
}

TEST(AgeSignalsTest, TheStatusAndTheLowerAgeDecide)
{
    // Age 18 is the lowest that passes. A DECLARED status with no age is refused, while a null or
    // absent status passes. SUPERVISED is refused even at 40, so for that status the age does not
    // help, and UNKNOWN is refused as well.
    const struct
    {
        const char* json;
        bool unrestricted;
    } cases[] = {
        {R"({"userStatus":"VERIFIED","ageLower":18})", true},
        {R"({"userStatus":"VERIFIED","ageLower":17})", false},
        {R"({"userStatus":"DECLARED"})", false},
        {R"({"userStatus":"DECLARED","ageLower":21})", true},
        {R"({"userStatus":null})", true},
        {R"({})", true},
        {R"({"userStatus":"SUPERVISED","ageLower":40})", false},
        {R"({"userStatus":"UNKNOWN"})", false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(AgeSignalsCaller::IsUnrestricted(entry.json), entry.unrestricted) << entry.json;
    // The decision rests on errorCode: a transient code allows a retry, another code does not, and
    // an answer with no code at all counts as final.
    EXPECT_TRUE(AgeSignalsCaller::IsRetryable(R"({"errorCode":"CLIENT_TRANSIENT_ERROR"})"));
    EXPECT_FALSE(AgeSignalsCaller::IsRetryable(R"({"errorCode":"API_NOT_AVAILABLE"})"));
    EXPECT_FALSE(AgeSignalsCaller::IsRetryable("{}"));
}

namespace
{
// The arguments of one OnResult notification. The response is held as a string of its own because
// the handler is given only a reference.
struct AgeResult
{
    AgeSignalsCaller::Result result;
    bool unrestricted;
    std::string response;
};
}  // namespace

TEST(AgeSignalsTest, TransientErrorsAreRetriedAfterOneTwoAndFourSeconds)
{
    TestSupport::FrameDriver driver;
    const std::string error = R"({"errorCode":"NETWORK_ERROR"})";
    // Four failures are needed: one for the first request and one for each of the three retries.
    for (int i = 0; i < 4; ++i)
        PlayAgeSignalsBridge::QueueAnswer({false, error, false});
    std::vector<AgeResult> results;
    // The handler writes into a local vector by reference, so results has to stay alive for as
    // long as frames run.
    AgeSignalsCaller::OnResult().Add(
        [&](AgeSignalsCaller::Result result, bool unrestricted, const std::string& text) {
            results.push_back({result, unrestricted, text});
        });
    auto requests = []
    {
        return PlayAgeSignalsBridge::Calls().Count("checkAgeSignals");
    };
    AgeSignalsCaller::Instance()->Call();
    // The first request goes out inside Call itself, before a frame has run.
    EXPECT_EQ(requests(), 1u);
    EXPECT_EQ(PlayAgeSignalsBridge::Calls().LastArgs("checkAgeSignals"),
              (std::vector<std::string>{"AgeSignalsCaller", "OnAgeSignalsSuccess", "OnAgeSignalsError"}));
    // Each answer arrives at the next frame; the retry follows its delay after that answer.
    const double frame = 0.05;
    // The first entry is the moment of the first request. The loop adds an entry whenever the
    // bridge has counted more calls than there are times, so each time is exact to one frame.
    std::vector<double> times{Engine::Time::RealtimeSinceStartup()};
    // The delays add up to 1 + 2 + 4 = 7 s, plus a frame for each answer, which fits within the 10
    // s. The loop ends only because RunFrames moves this clock forward.
    while (Engine::Time::RealtimeSinceStartup() < 10.0)
    {
        driver.RunFrames(1, frame);
        if (requests() > times.size())
            times.push_back(Engine::Time::RealtimeSinceStartup());
    }
    // Stops here on a wrong count, since the loop below reads times[1] to times[3].
    ASSERT_EQ(times.size(), 4u);
    const double expected[] = {1.0, 2.0, 4.0};
    // A delay can be seen to end only on a frame, hence the tolerance of one frame. The first gap
    // is expected at 0.05 + 1.0 = 1.05 s and may lie between 1.0 and 1.1 s; the extra 1e-6 absorbs
    // floating-point error.
    for (size_t i = 0; i < 3; ++i)
    {
        // The request, its answer one frame later, then the delay.
        EXPECT_NEAR(times[i + 1] - times[i], frame + expected[i], frame + 1e-6) << "retry " << i + 1;
    }
    EXPECT_EQ(requests(), 4u);
    // Listeners hear nothing of the three failures that led to a retry. One result arrives,
    // carrying the text of the last error.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, AgeSignalsCaller::Result::Error);
    EXPECT_FALSE(results[0].unrestricted);
    EXPECT_EQ(results[0].response, error);
    // Attempts includes the first request: 1 + 3 retries = 4.
    EXPECT_EQ(AgeSignalsCaller::Instance()->Attempts, 4);
}

TEST(AgeSignalsTest, OtherErrorsAndSuccessAreReportedAtOnce)
{
    TestSupport::FrameDriver driver;
    std::vector<AgeResult> results;
    AgeSignalsCaller::OnResult().Add(
        [&](AgeSignalsCaller::Result result, bool unrestricted, const std::string& text) {
            results.push_back({result, unrestricted, text});
        });
    // This code is not retryable, so the error reaches the listeners after a single frame.
    PlayAgeSignalsBridge::QueueAnswer({false, R"({"errorCode":"PLAY_STORE_NOT_FOUND"})", false});
    AgeSignalsCaller::Instance()->Call();
    driver.RunFrames(1);
    PlayAgeSignalsBridge::QueueAnswer({true, R"({"userStatus":"VERIFIED","ageLower":18})", false});
    // The same instance can be called again once its previous run has ended, and that run's error
    // does not colour the new result.
    AgeSignalsCaller::Instance()->Call();
    driver.RunFrames(1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].result, AgeSignalsCaller::Result::Error);
    EXPECT_EQ(results[1].result, AgeSignalsCaller::Result::Success);
    EXPECT_TRUE(results[1].unrestricted);
    // One request for each Call, so the failed one was not repeated.
    EXPECT_EQ(PlayAgeSignalsBridge::Calls().Count("checkAgeSignals"), 2u);
}

TEST(StorefrontLocaleTest, TheCountryIsAskedOnceAndCached)
{
    TestSupport::FrameDriver driver;
    StorefrontBridge::SetAnswer(StorefrontBridge::Mode::Success, "us");
    StorefrontLocale::Prepare();
    // The first lookup is still open here. A second Prepare joins it instead of asking the bridge
    // again.
    StorefrontLocale::Prepare();
    EXPECT_EQ(StorefrontBridge::Calls().Count("getStoreCountry"), 1u);
    EXPECT_FALSE(StorefrontLocale::IsReady());
    EXPECT_EQ(StorefrontLocale::GetCountryCode(), "");
    // The log text tells an unanswered lookup apart from an empty country, which GetCountryCode
    // alone cannot do.
    EXPECT_EQ(StorefrontLocale::CountryCodeForLog(), "(not resolved)");
    driver.RunFrames(2);
    EXPECT_TRUE(StorefrontLocale::IsReady());
    EXPECT_EQ(StorefrontLocale::GetCountryCode(), "us");
    EXPECT_TRUE(StorefrontLocale::IsUsa());
    // The object that received the host's answer is gone once the country is known.
    EXPECT_EQ(Engine::World::Find("StorefrontLocaleReceiver"), nullptr);
}

TEST(StorefrontLocaleTest, AHostThatNeverAnswersResolvesAfterFiveSecondsAndMayStillAnswerLate)
{
    TestSupport::FrameDriver driver;
    StorefrontBridge::SetAnswer(StorefrontBridge::Mode::Silent);
    // Prepare is not called here: asking IsReady is enough to start the lookup and its five-second
    // wait.
    EXPECT_FALSE(StorefrontLocale::IsReady());
    driver.RunFor(4.9, 0.1);
    EXPECT_FALSE(StorefrontLocale::IsReady());
    // The clock goes from 4.9 s to 5.1 s, so the limit falls inside this step. Afterwards the
    // locale is ready but has no country.
    driver.RunFor(0.2, 0.1);
    EXPECT_TRUE(StorefrontLocale::IsReady());
    EXPECT_EQ(StorefrontLocale::GetCountryCode(), "");
    EXPECT_FALSE(StorefrontLocale::IsUsa());
    // After a timeout the receiver has to stay in the scene, otherwise this late message would
    // find nobody. Its answer replaces the empty code.
    Device::HostMessages::Send("StorefrontLocaleReceiver", "OnStoreCountrySuccess", "USA");
    driver.RunFrames(1);
    EXPECT_EQ(StorefrontLocale::GetCountryCode(), "USA");
    // The three-letter code counts as the USA too, just as "us" does in the test above.
    EXPECT_TRUE(StorefrontLocale::IsUsa());
}

TEST(StorefrontLocaleTest, AFailedCallResolvesWithoutACountry)
{
    TestSupport::FrameDriver driver;
    StorefrontBridge::SetAnswer(StorefrontBridge::Mode::Throw);
    // A bridge that throws settles the lookup within this very call; no frame and no five-second
    // wait is needed.
    EXPECT_TRUE(StorefrontLocale::IsReady());
    EXPECT_EQ(StorefrontLocale::GetCountryCode(), "");
    for (const char* code : {"Us", "uSa", "GB", "USB", ""})
    {
        EXPECT_EQ(StorefrontLocale::IsUsa(), false) << code;
    }
}

TEST(FirebaseHelperTest, EveryRequestEndsWithAStatus)
{
    // Each row gives a setup, the status expected at the end and how many helper objects are
    // created. An Amazon device ends with 3 before a helper is made, while missing services give 5
    // after asking one. A helper that fails does not block the request: the library's own answer,
    // 0, is used.
    const struct
    {
        const char* label;
        std::function<void()> setUp;
        int32_t status;
        size_t helpers;
    } cases[] = {
        {"available", [] {}, 0, 1},
        {"Amazon", [] { Device::DeviceInfo::SetManufacturer("Amazon"); }, 3, 0},
        {"services missing", [] { Device::GoogleServicesHelper::SetAvailable(false); }, 5, 1},
        {"helper fails", [] { Device::GoogleServicesHelper::SetCreateFails(true); }, 0, 1},
        {"outdated", [] { Device::AnalyticsService::SetStatusAnswer(2); }, 2, 1},
        {"late answer", [] { Device::AnalyticsService::HoldStatusAnswer(true); }, 0, 1},
        {"off Android", [] { Engine::Application::SetPlatformName("Linux"); }, 0, 0},
    };
    for (const auto& entry : cases)
    {
        // The reset must come before the driver and setUp. Otherwise the status of the previous
        // row would still count as received, or the row's own settings would be wiped.
        StaticState::ResetAll();
        TestSupport::FrameDriver driver;
        entry.setUp();
        FirebaseHelper::RequestStatusAsync();
        // A second request while the first is open must not start another, which the counts of
        // helpers and library checks below confirm.
        FirebaseHelper::RequestStatusAsync();
        driver.RunFrames(3);
        if (std::string(entry.label) == "late answer")
        {
            EXPECT_FALSE(FirebaseHelper::IsStatusReceived());
        }
        // Only the "late answer" row holds its answer back, so this call is what lets that row
        // finish.
        Device::AnalyticsService::ReleaseStatus();
        driver.RunFrames(1);
        EXPECT_TRUE(FirebaseHelper::IsStatusReceived()) << entry.label;
        EXPECT_FALSE(FirebaseHelper::IsStatusRequesting()) << entry.label;
        EXPECT_EQ(FirebaseHelper::Status(), entry.status) << entry.label;
        // The recorded name is that of the class, so this counts constructions, including the one
        // that fails.
        EXPECT_EQ(Device::GoogleServicesHelper::Calls().Count("GoogleServicesHelper"), entry.helpers)
            << entry.label;
        // Amazon devices and missing platform services never start the library's check.
        EXPECT_EQ(Device::AnalyticsService::StatusRequests(), entry.status == 3 || entry.status == 5 ? 0 : 1)
            << entry.label;
    }
}

TEST(BugsnagHelperTest, EachDistinctErrorIsSentOncePerGameRun)
{
    BugsnagHelper::InitialSetup();
    // The two errors differ only in the line number of their location, 10 against 11, and still
    // count as different.
    const CrashReporter::Error boom{"std::runtime_error", "boom", "Game.cpp:10 Update"};
    const CrashReporter::Error other{"std::runtime_error", "boom", "Game.cpp:11 Update"};
    EXPECT_TRUE(CrashReporter::Notify({boom}));
    EXPECT_FALSE(CrashReporter::Notify({boom}));
    EXPECT_TRUE(CrashReporter::Notify({boom, other}));  // one of them is new
    // Both errors are known by now, so the mixed report above was remembered error by error, and
    // their order plays no part.
    EXPECT_FALSE(CrashReporter::Notify({other, boom}));
    BugsnagHelper::ClearSentExceptionsCache();
    EXPECT_TRUE(CrashReporter::Notify({boom}));
    // Three went out: the first, the mixed one and the one after the cache was cleared. Refused
    // reports are not listed.
    EXPECT_EQ(CrashReporter::Sent().size(), 3u);
    // Message and location are equal here, so the type alone must change the key.
    EXPECT_NE(BugsnagHelper::ErrorKey(boom),
              BugsnagHelper::ErrorKey({"std::logic_error", "boom", boom.location}));
}

TEST(BugsnagHelperTest, AReportCarriesTheUserButNotTheLoginId)
{
    // The word "secret" sits in the part that must be masked, so the search below can spot a leak
    // in any field. Only the last four characters, 9f8e, may appear.
    const std::string loginId = "a1b2c3d4-secret-login-9f8e";
    Engine::SceneObject* root = Engine::SceneObject::Create("Core");
    Parameters* params = root->AddComponent<Parameters>();
    params->LoginId = loginId;
    // SetupUserParameters is given only the numeric user id. The login id reaches the report
    // through these registered parameters, so they are set first.
    CoreBase::SetParams(params);
    BugsnagHelper::InitialSetup();
    BugsnagHelper::SetupUserParameters(123456);
    // Stops on failure, because back() on an empty list is undefined.
    ASSERT_TRUE(CrashReporter::Notify({{"std::runtime_error", "boom", "a.cpp:1 f"}}));
    const auto& report = CrashReporter::Sent().back();
    EXPECT_EQ(report.user.id, "123456");
    // Email and name are fixed words, not data of the user.
    EXPECT_EQ(report.user.email, "email");
    EXPECT_EQ(report.user.name, "name");
    const std::string lid = report.metadata.at("user").at("loginid").at("lid");
    EXPECT_EQ(lid, "****9f8e");
    // Metadata nests section, key and name. All values are searched, so a field added later is
    // covered too.
    for (const auto& [section, entries] : report.metadata)
        for (const auto& [key, values] : entries)
            for (const auto& [name, value] : values)
                EXPECT_EQ(value.find("secret"), std::string::npos) << section << "." << key << "." << name;
    // Text shorter than the four characters that may be shown is hidden completely, and the mask
    // does not reveal its length.
    EXPECT_EQ(BugsnagHelper::MaskLoginId("abc"), "****");
    EXPECT_EQ(BugsnagHelper::MaskLoginId(""), "****");
    // The visible tail is four UTF-16 units, not bytes or code points: the emoji takes two, plus a
    // and b. Counting code points would have kept an x as well.
    EXPECT_EQ(BugsnagHelper::MaskLoginId("xxxx😀ab"), "****😀ab");
}

TEST(NativeExtensionTest, TheRegistrationDataIsTheRegistrationHash)
{
    // The expected value comes from the hash function itself, so this fixes that both arguments
    // are passed on unchanged, not what the hash looks like.
    EXPECT_EQ(NativeExtension::GetRegistrationData("login", 10),
              Norveks::Framework::Security::SecurityServices::HashRegistration("login", 10));
}

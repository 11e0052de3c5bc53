#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "app/CoreLoadingProgressType.h"
#include "platform/core/UpdateTypes.h"
#include "platform/device/AnalyticsService.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

namespace Data
{
class MatData;
}

// Reports the player's marketing milestones and the funnel events to the attribution service
// and the outside analytics service, selected start-up steps to the analytics service, and reads
// the device's advertising id for the login messages. A component that lives for the run.
//
// Events sent before a service is ready, or while attribution is switched off, are dropped.
// Main thread only.
class BackofficeTracker : public Engine::Behaviour
{
public:
    struct PluginVersions
    {
        std::string GPGSVersion;
        std::string GoogleAnalyticsVersion;
        std::string CloudVersion;
        std::string AttributionVersion;
    };

    // The marketing event types of the server's "usr.kms".
    enum class MATEventTypes : int32_t
    {
        KeepAlive = -1,
        Undefined = 0,
        BecomDepositor = 1,
        Reaches5Level = 2,
        Day1Retention = 3,
        Day7Retention = 4,
        JoinOrCreateAlliance = 5,
        Reaches10Level = 6,
        FacebookLogin = 7,
        TutorialComplete = 8,
        Registration = 9,
        Depositor = 10,
        SecondSignInOnRegDay = 11,
        TotalSessionsDuration = 12,
        TotalResearch = 13,
        TotalHeroChanges = 14,
        MaxLevelCity = 15,
        MaxLevelHero = 16,
        SpendResources = 17,
        NonDepositor30MinutesPlayed = 18,
        NonDepositor3SessionsPlayed = 19,
        DepositedUpTo2 = 20,
        DepositedUpTo3 = 21,
        DepositedUpTo10 = 22,
        DepositedAbove10 = 23,
        NonDepositorReachedHeroLvl9 = 24,
    };

    struct AttributionEvents
    {
        static constexpr const char* NonDepositor30MinutesPlayed = "Non-Depositor-30-minutes-played_CV";
        static constexpr const char* NonDepositor3SessionsPlayed = "Non-Depositor-3-sessions-played_CV";
        static constexpr const char* NonDepositorReachedHeroLvl9 = "Non-Depositor-reached-hero-lvl-9_CV";
    };

    using EventData = tsl::ordered_map<std::string, std::string>;

    // Funnel events.
    static constexpr const char* MMP_INIT = "MMP_Init";
    static constexpr const char* FIRST_OPEN = "FirstOpen";
    static constexpr const char* FB_INIT = "FB_Init";
    static constexpr const char* NEW_USER = "NewUser";
    static constexpr const char* RE_LOGIN = "ReLogin";
    static constexpr const char* SIGNIN = "Signin";
    static constexpr const char* AUTH = "Authenticate";
    static constexpr const char* GDPR = "GDPR_CCPA";
    static constexpr const char* BUNDLES_LOADED = "BundlesLoaded";
    static constexpr const char* INTRO_STARTED = "IntroStarted";
    static constexpr const char* IDFA = "IDFA_Popup";
    static constexpr const char* UNIQUE_INSTALL = "uniqueinstall";

    // Analytics events.
    static constexpr const char* ACTION_BECOME_DEPOSITOR = "become_depositor";
    static constexpr const char* ACTION_REACH_5TH_LEVEL = "reaches_fifth_level";
    static constexpr const char* ACTION_REACH_10TH_LEVEL = "reaches_tenth_level";
    static constexpr const char* ACTION_DAY_1_RETENTION = "day_1_retention";
    static constexpr const char* ACTION_DAY_7_RETENTION = "day_7_retention";
    static constexpr const char* ACTION_JOIN_CREATE_ALLIANCE = "join_or_create_alliance";
    static constexpr const char* ACTION_FACEBOOK_LOGIN = "facebook_login";
    static constexpr const char* ACTION_TUTORIAL_COMPLETE = "complete_tutorial";
    static constexpr const char* ACTION_REGISTRATION_COMPLETE = "registration_tutorial";
    static constexpr const char* ACTION_DEPOSITOR = "depositor";
    static constexpr const char* ACTION_SECOND_SIGN_IN_ON_REG_DAY = "Second_sign_in_on_reg_day";
    static constexpr const char* ACTION_TOTAL_SESSIONS_DURATIONS = "Total_Sessions_Duration";
    static constexpr const char* ACTION_TOTAL_RESEARCH = "Total_Research";
    static constexpr const char* ACTION_TOTAL_HERO_CHANGES = "Total_Hero_Changes";
    static constexpr const char* ACTION_MAX_LEVEL_CITY = "Max_Level_City";
    static constexpr const char* ACTION_MAX_LEVEL_HERO = "Max_Level_Hero";
    static constexpr const char* ACTION_SPEND_RESOURCES = "Spend_Resources";
    static constexpr const char* DEV_LIB_UPDATE = "dev_lib_update";

    static constexpr const char* OnceSendEventsPlayerPrefsPrefix = "OnceEvent_";
    static const std::vector<std::string>& OnceSendEvents();
    // Set by the local profile when no profile was stored; cleared once "FirstOpen" is sent.
    static bool FirstTimeLaunch;

    // The scene object's values: whether to report the library versions on wake, and them.
    explicit BackofficeTracker(bool notifyLibUpdates = false, PluginVersions pluginVersions = {});

    static BackofficeTracker* Instance();

    // --- Attribution ---
    void InitAttribution();
    static void UpdateAttributionLoginId();
    static void SetAttributionLoginId(const std::string& loginId);
    void TrackAttributionEvent(const std::string& name, const std::string& revenue = "", int32_t count = 0,
                               const std::string& currency = "", const std::string& offerId = "",
                               const std::string& userId = "");
    void TrackAttributionEvent(MATEventTypes type);
    static std::string GetAttributionEventToken(MATEventTypes type);
    static EventData GenerateEventData(const std::string& revenue, int32_t count, const std::string& currency,
                                       const std::string& offerId, const std::string& userId);
    void SetAttributionToken(const std::string& token);
    void OnDeepLink(std::string value);
    void OnAttributionRequestResponse(std::string value);
    void OnAttributionInAppResponse(std::string value);

    // --- Analytics ---
    void CloudTrackEvent(const std::string& name, const std::string& parameterKey = "",
                         const std::string& parameterValue = "");
    void SetCloudUserId();
    void LibUpdates();
    // Start-up step reporting: the built-in 24 steps, or the configured list (none keeps the
    // current one).
    static void ResetCloudLoadEvents();
    static void SetCloudLoadEvents(const std::vector<int32_t>* steps);
    // "le_" + the step in three digits + "_register" on the installation's first run, else
    // "_connect", + "_" + the name, cut to 40 characters. The root passes its first-run flag.
    static void CloudTrackLoadEvent(CoreLoadingProgressType step, std::string_view name, bool firstRun,
                                    std::string_view parameterKey = "", std::string_view parameterValue = "");
    static std::string TryFixMessageLength(std::string name);

    // --- Both services ---
    void InitAnalytic();
    // Subscribes to the marketing plugin's events.
    void InitListeners();
    void TrackBothEvents(const std::string& name, const std::string& userId = "");
    // True when the event is a once-only one already sent on this installation; otherwise marks
    // a once-only event as sent (before sending) and returns false.
    static bool OnceEventSended(const std::string& name);
    void StatsEventHandler(UpdateTypes type, std::shared_ptr<Data::MatData> data);

    // --- Device identifiers ---
    std::string AdvertisingId();
    static std::string StaticAdvertisingId();
    static std::string GetGAID();
    static std::string GetIFA() { return {}; }
    static std::string GetIDFV() { return {}; }
    static std::string VendorId();

    bool IsAttributionInited() const { return _attributionInited; }
    bool IsCloudInited() const { return _cloudInited; }
    static const std::vector<CoreLoadingProgressType>& TrackEvents();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine InitCloud();
    static void InitAdId();
    static bool AttributionEnabled();

    bool _attributionInited = false;
    bool _notifyLibUpdates;
    PluginVersions _pluginVersions;
    bool _cloudInited = false;
    bool _cloudUserIdNeedToSet = false;
    std::shared_ptr<Device::AnalyticsService::App> _cloudApp;

    static std::string _attributionLoginId;
    static std::vector<CoreLoadingProgressType> _trackEvents;
    static std::string _advetisingId;
    static std::string _vendorId;
    static const bool _resetRegistered;
};

/*
 * Reports player milestones, sign-ins, purchases and loading steps to two outside services,
 * attribution and analytics, which become ready separately. Awake publishes the instance and reads
 * the advertising id, Start launches a coroutine that waits for analytics, and InitAnalytic hands
 * over the user id and starts attribution. Server marketing events arrive through the subscription
 * made in InitListeners and fan out in StatsEventHandler. An event sent to a service before that
 * service is ready is dropped, not queued; only the analytics user id is remembered for later.
 * Login id, load-step filter and device ids are static, so they outlive one tracker instance until
 * the registered reset clears them.
 */
#include "app/BackofficeTracker.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>

#include "app/CoreBase.h"
#include "app/Game.h"
#include "app/ILogger.h"
#include "app/Logger.h"
#include "app/Parameters.h"
#include "app/config/AttributionConfig.h"
#include "app/config/Config.h"
#include "data/MatData.h"
#include "features/bank/CommonInAppBilling.h"
#include "net/ServerController.h"
#include "platform/core/StaticState.h"
#include "platform/core/Utf16.h"
#include "platform/device/AttributionService.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Ref.h"
#include "server_plugins/MatPlugin.h"

bool BackofficeTracker::FirstTimeLaunch = false;
// The id last handed to the attribution service. SetAttributionLoginId compares against it so that
// an unchanged id is not sent again.
std::string BackofficeTracker::_attributionLoginId;
// The loading steps that CloudTrackLoadEvent lets through. While it is empty, no loading step is
// reported.
std::vector<CoreLoadingProgressType> BackofficeTracker::_trackEvents;
// Cached result of GetGAID; empty means not read yet or the read failed, and StaticAdvertisingId
// then tries again.
std::string BackofficeTracker::_advetisingId;
std::string BackofficeTracker::_vendorId;

namespace
{
// A function-local static is built on first use, so the instance slot is valid even for code that
// runs during static initialization.
Engine::Ref<BackofficeTracker>& InstanceRef()
{
    static Engine::Ref<BackofficeTracker> instance;
    return instance;
}

constexpr const char* ZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";
constexpr size_t MaxEventNameLength = 40;

// Without a logger the message is silently dropped, so tracking code may log at any point of
// startup or shutdown.
template <typename... A>
void Debug(std::string_view format, const A&... args)
{
    if (const std::shared_ptr<ILogger> logger = Logger::Instance())
        logger->LogDebug(format, args...);
}

// The analytics event of each marketing type 1..24 that has a plain one.
const char* AnalyticsEventOf(BackofficeTracker::MATEventTypes type)
{
    using T = BackofficeTracker::MATEventTypes;
    // The array size is fixed at 14: a new row needs the count raised as well. Types left out give
    // null from the lookup, which StatsEventHandler takes as no analytics event to send.
    static constexpr std::array<std::pair<T, const char*>, 14> Names = {{
        {T::Reaches5Level, BackofficeTracker::ACTION_REACH_5TH_LEVEL},
        {T::Day1Retention, BackofficeTracker::ACTION_DAY_1_RETENTION},
        {T::Day7Retention, BackofficeTracker::ACTION_DAY_7_RETENTION},
        {T::JoinOrCreateAlliance, BackofficeTracker::ACTION_JOIN_CREATE_ALLIANCE},
        {T::Reaches10Level, BackofficeTracker::ACTION_REACH_10TH_LEVEL},
        {T::FacebookLogin, BackofficeTracker::ACTION_FACEBOOK_LOGIN},
        {T::TutorialComplete, BackofficeTracker::ACTION_TUTORIAL_COMPLETE},
        {T::SecondSignInOnRegDay, BackofficeTracker::ACTION_SECOND_SIGN_IN_ON_REG_DAY},
        {T::TotalSessionsDuration, BackofficeTracker::ACTION_TOTAL_SESSIONS_DURATIONS},
        {T::TotalResearch, BackofficeTracker::ACTION_TOTAL_RESEARCH},
        {T::TotalHeroChanges, BackofficeTracker::ACTION_TOTAL_HERO_CHANGES},
        {T::MaxLevelCity, BackofficeTracker::ACTION_MAX_LEVEL_CITY},
        {T::MaxLevelHero, BackofficeTracker::ACTION_MAX_LEVEL_HERO},
        {T::SpendResources, BackofficeTracker::ACTION_SPEND_RESOURCES},
    }};
    for (const auto& [key, name] : Names)
    {
        if (key == type)
            return name;
    }
    return nullptr;
}

// Serves purely as a set of steps to report: the lookup is a linear find, so the order here has no
// effect on what is sent or when.
const std::vector<CoreLoadingProgressType>& BuiltInTrackEvents()
{
    using S = CoreLoadingProgressType;
    static const std::vector<CoreLoadingProgressType> steps = {
        S::ProfileLoaded,
        S::BeginGameFail,
        S::BundleCacheCreateFailed,
        S::ConfigJsonFailed,
        S::ConfigJsonLoaded,
        S::MainJsonsAndDefinitionsLoadFailed,
        S::MainJsonsAndDefinitionsLoaded,
        S::CdnDownloadingPreparing,
        S::CdnDownloadingPreparingFailed,
        S::DictionaryLoaded,
        S::CdnDownloadFailed,
        S::CdnDownloaded,
        S::CdnBundleCacheFlushFailed,
        S::LoginConnectFailed,
        S::LoginConnected,
        S::DictionaryCheckFailed,
        S::LoginCheckIdReceived,
        S::LoginCheckIdFailed,
        S::LoginAuthenticationFailed,
        S::LoginAuthenticationReceived,
        S::GameConnectFailed,
        S::GameConnected,
        S::GameStartReceived,
        S::CityLoaded,
    };
    return steps;
}

// Null when there is no core root yet, so callers must check before reading session flags.
Game* SessionObject()
{
    CoreBase* root = CoreBase::Instance();
    return root ? root->GetComponent<Game>() : nullptr;
}
}  // namespace

// Registers the reset as a side effect of initializing this constant; the comma expression
// discards the result of Register and yields true. It stands below the static fields because
// statics of one source file are initialized in order, so they exist before the callback can run.
// A new static field that holds session state has to be cleared here too, or it would leak into
// the next session.
const bool BackofficeTracker::_resetRegistered = (StaticState::Register("BackofficeTracker",
                                                                        []
                                                                        {
                                                                            InstanceRef().Reset();
                                                                            FirstTimeLaunch = false;
                                                                            _attributionLoginId.clear();
                                                                            _trackEvents.clear();
                                                                            _advetisingId.clear();
                                                                            _vendorId.clear();
                                                                        }),
                                                  true);

// Events that are reported at most once per set of stored preferences. A name missing from this
// list passes OnceEventSended every time.
const std::vector<std::string>& BackofficeTracker::OnceSendEvents()
{
    static const std::vector<std::string> events = {
        MMP_INIT, FB_INIT, NEW_USER, SIGNIN, AUTH, GDPR, BUNDLES_LOADED, INTRO_STARTED, UNIQUE_INSTALL};
    return events;
}

BackofficeTracker::BackofficeTracker(bool notifyLibUpdates, PluginVersions pluginVersions)
    : _notifyLibUpdates(notifyLibUpdates), _pluginVersions(std::move(pluginVersions))
{
}

BackofficeTracker* BackofficeTracker::Instance()
{
    return InstanceRef().Get();
}

// The instance is published first, so code reached from the later steps can already find it
// through Instance(). A later tracker simply takes over the slot.
void BackofficeTracker::Awake()
{
    InstanceRef() = this;
    Debug("BackofficeTracker awake");
    InitAdId();
    if (_notifyLibUpdates)
        LibUpdates();
}

void BackofficeTracker::Start()
{
    Debug("BackofficeTracker start");
    StartRoutine(InitCloud());
}

// Undoes the subscriptions of InitAttribution and InitListeners, since the handlers are bound to
// this object and would otherwise be called after it is gone.
void BackofficeTracker::OnDestroy()
{
    Device::AttributionService::DeepLinkReceived.RemoveAll(this);
    Device::AttributionService::RequestResponse.RemoveAll(this);
    Device::AttributionService::InAppResponse.RemoveAll(this);
    if (Server::ServerController* controller = Server::ServerController::Instance)
        controller->Mat()->MatEvent.RemoveAll(this);
    // The slot is cleared only if it still points here; a newer tracker may have taken it in its
    // Awake and must stay reachable.
    if (InstanceRef().Get() == this)
        InstanceRef().Reset();
}

// Polls once per frame until the platform has answered the status request. A nonzero status ends
// the routine with _cloudInited still false, and CloudTrackEvent then ignores every call on this
// tracker.
Engine::Routine BackofficeTracker::InitCloud()
{
    Device::AnalyticsService::RequestStatusAsync();
    while (!Device::AnalyticsService::IsStatusReceived())
        co_await Engine::NextFrame();
    if (Device::AnalyticsService::Status() != 0)
    {
        Engine::Log::Warning("Platform services are unavailable; the analytics service cannot start");
        co_return;
    }
    _cloudApp = Device::AnalyticsService::DefaultInstance();
    // Must be set before the calls below, because both CloudTrackEvent and SetCloudUserId test
    // this flag. Set later, the version event would be lost and the user id would only be marked
    // as pending again.
    _cloudInited = true;
    CloudTrackEvent(DEV_LIB_UPDATE, "versions",
                    "frb" + _pluginVersions.CloudVersion + "_gpgs" + _pluginVersions.GPGSVersion + "_ga" +
                        _pluginVersions.GoogleAnalyticsVersion);
    // Catches up on a user id requested while the service was still starting. The login id is read
    // now, so the value sent is the current one, not the one at the time of the request.
    if (_cloudUserIdNeedToSet)
        SetCloudUserId();
}

// Follows the config pointers directly, so the configuration must be loaded before this is called.
bool BackofficeTracker::AttributionEnabled()
{
    return Configs::Config::Instance()->AttributionConfig()->Enabled();
}

// Does nothing when attribution is switched off or already started, so repeated calls do not add
// the handlers twice.
void BackofficeTracker::InitAttribution()
{
    if (!AttributionEnabled() || _attributionInited)
        return;
    // A failure to set the customer id is only logged: the service still starts, and
    // TrackAttributionEvent tries the id again before each event.
    try
    {
        UpdateAttributionLoginId();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning(std::string("The attribution customer id could not be set: ") + error.what());
    }
    // Handlers are attached before Start so that a deep link or answer delivered during startup
    // has a receiver.
    Device::AttributionService::DeepLinkReceived.Add(this, &BackofficeTracker::OnDeepLink);
    Device::AttributionService::RequestResponse.Add(this, &BackofficeTracker::OnAttributionRequestResponse);
    Device::AttributionService::InAppResponse.Add(this, &BackofficeTracker::OnAttributionInAppResponse);
    Device::AttributionService::Start();
    _attributionInited = true;
}

void BackofficeTracker::UpdateAttributionLoginId()
{
    if (const Parameters* params = CoreBase::Params())
        SetAttributionLoginId(params->LoginId);
}

// An empty id is ignored, so a login id not known yet never overwrites one that was already set.
void BackofficeTracker::SetAttributionLoginId(const std::string& loginId)
{
    if (loginId.empty() || loginId == _attributionLoginId)
        return;
    _attributionLoginId = loginId;
    Device::AttributionService::SetCustomerUserId(loginId);
}

void BackofficeTracker::TrackAttributionEvent(const std::string& name, const std::string& revenue,
                                              int32_t count, const std::string& currency,
                                              const std::string& offerId, const std::string& userId)
{
    // The order of the tests matters: the config is consulted only after _attributionInited, which
    // InitAttribution sets only once the config has been read. The empty-name test lets callers
    // pass a type without an attribution token.
    if (name.empty() || !_attributionInited || !AttributionEnabled())
        return;
    // The player may have logged in or switched accounts since InitAttribution, so the id is
    // refreshed before the event goes out. An unchanged id costs only a comparison.
    UpdateAttributionLoginId();
    const EventData data = GenerateEventData(revenue, count, currency, offerId, userId);
    Device::AttributionService::SendEvent(name, data);
    // Joins the data for the debug log only, in the form "key: value; key: value"; the service has
    // already received the data itself.
    std::string pairs;
    for (const auto& [key, value] : data)
    {
        if (!pairs.empty())
            pairs += "; ";
        pairs += key + ": " + value;
    }
    Debug("Attribution event {0}: {1}", name, pairs);
}

void BackofficeTracker::TrackAttributionEvent(MATEventTypes type)
{
    TrackAttributionEvent(GetAttributionEventToken(type));
}

// An empty result means the type has no attribution event, and TrackAttributionEvent then drops
// the call.
std::string BackofficeTracker::GetAttributionEventToken(MATEventTypes type)
{
    switch (type)
    {
        case MATEventTypes::TutorialComplete:
            return "af_tutorial_completion";
        case MATEventTypes::NonDepositor30MinutesPlayed:
            return AttributionEvents::NonDepositor30MinutesPlayed;
        case MATEventTypes::NonDepositor3SessionsPlayed:
            return AttributionEvents::NonDepositor3SessionsPlayed;
        case MATEventTypes::NonDepositorReachedHeroLvl9:
            return AttributionEvents::NonDepositorReachedHeroLvl9;
        default:
            return {};
    }
}

// Leaves out each value that is empty, and a count of zero or less, so the service gets no blank
// fields. Revenue "4.99", count 0 and currency "USD" give just af_revenue and af_currency.
BackofficeTracker::EventData BackofficeTracker::GenerateEventData(const std::string& revenue, int32_t count,
                                                                  const std::string& currency,
                                                                  const std::string& offerId,
                                                                  const std::string& userId)
{
    EventData data;
    if (!revenue.empty())
        data["af_revenue"] = revenue;
    if (count > 0)
        data["af_quantity"] = std::to_string(count);
    if (!currency.empty())
        data["af_currency"] = currency;
    if (!offerId.empty())
        data["af_content_id"] = offerId;
    if (!userId.empty())
        data["customer_user_id"] = userId;
    return data;
}

void BackofficeTracker::SetAttributionToken(const std::string& token)
{
    if (AttributionEnabled())
        Device::AttributionService::UpdateUninstallToken(token);
}

void BackofficeTracker::OnDeepLink(std::string) {}
void BackofficeTracker::OnAttributionRequestResponse(std::string) {}
void BackofficeTracker::OnAttributionInAppResponse(std::string) {}

void BackofficeTracker::CloudTrackEvent(const std::string& name, const std::string& parameterKey,
                                        const std::string& parameterValue)
{
    if (!_cloudInited)
        return;
    // Both key and value are needed for a parameter; if either is empty, the event is still sent,
    // but without one.
    if (!parameterKey.empty() && !parameterValue.empty())
        Device::AnalyticsService::LogEvent(name, parameterKey, parameterValue);
    else
        Device::AnalyticsService::LogEvent(name);
}

// If analytics is not ready, this only raises a flag, and InitCloud calls it again once the
// service is up.
void BackofficeTracker::SetCloudUserId()
{
    const Parameters* params = CoreBase::Params();
    if (!params)
        return;
    if (_cloudInited)
        Device::AnalyticsService::SetUserId(params->LoginId);
    else
        _cloudUserIdNeedToSet = true;
}

void BackofficeTracker::LibUpdates()
{
    CloudTrackEvent(DEV_LIB_UPDATE, "versions",
                    "frb" + _pluginVersions.CloudVersion + "_gpgs" + _pluginVersions.GPGSVersion + "_ga" +
                        _pluginVersions.GoogleAnalyticsVersion + "_af" + _pluginVersions.AttributionVersion);
}

// Copies the built-in list, so a later SetCloudLoadEvents changes the active filter and not the
// defaults.
void BackofficeTracker::ResetCloudLoadEvents()
{
    _trackEvents = BuiltInTrackEvents();
}

// Null keeps the current filter, while an empty list switches load events off. Numbers are cast
// unchecked; one that matches no reported step has no effect.
void BackofficeTracker::SetCloudLoadEvents(const std::vector<int32_t>* steps)
{
    if (!steps)
        return;
    _trackEvents.clear();
    _trackEvents.reserve(steps->size());
    for (const int32_t step : *steps)
        _trackEvents.push_back(static_cast<CoreLoadingProgressType>(step));
}

const std::vector<CoreLoadingProgressType>& BackofficeTracker::TrackEvents()
{
    return _trackEvents;
}

// Static so that loading code can call it with no tracker alive; the event is then dropped. Step 7
// named "Ready" on a first run becomes "le_007_register_Ready", and on a later run
// "le_007_connect_Ready".
void BackofficeTracker::CloudTrackLoadEvent(CoreLoadingProgressType step, std::string_view name,
                                            bool firstRun, std::string_view, std::string_view)
{
    if (std::find(_trackEvents.begin(), _trackEvents.end(), step) == _trackEvents.end())
        return;
    char number[16];
    std::snprintf(number, sizeof(number), "%03d", static_cast<int>(step));
    std::string event = std::string("le_") + number + (firstRun ? "_register" : "_connect") + "_";
    event.append(name);
    // The prefix counts toward the limit of 40: with a three-digit step, "le_007_register_" takes
    // 16 units and leaves 24 for the name, while the connect form leaves 25. Longer names lose
    // their tail.
    event = TryFixMessageLength(std::move(event));
    if (BackofficeTracker* tracker = Instance(); tracker && tracker->_cloudInited)
        tracker->CloudTrackEvent(event);
}

// The limit is measured in UTF-16 units, not in bytes of the string, so text outside ASCII is not
// cut too early.
std::string BackofficeTracker::TryFixMessageLength(std::string name)
{
    if (Utf16::Length(name) <= MaxEventNameLength)
        return name;
    return Utf16::Cut(name, MaxEventNameLength);
}

void BackofficeTracker::InitAnalytic()
{
    SetCloudUserId();
    InitAttribution();
}

// Needs the server controller to exist; called earlier, it subscribes to nothing and does not try
// again by itself.
void BackofficeTracker::InitListeners()
{
    Server::ServerController* controller = Server::ServerController::Instance;
    if (!controller)
        return;
    controller->Mat()->MatEvent.Add(this, &BackofficeTracker::StatsEventHandler);
}

void BackofficeTracker::TrackBothEvents(const std::string& name, const std::string& userId)
{
    if (OnceEventSended(name))
        return;
    TrackAttributionEvent(name, "", 0, "", "", userId);
    if (userId.empty())
        CloudTrackEvent(name);
    else
        CloudTrackEvent(name, "customer_user_id", userId);
}

// Asking also marks: the first call for a listed name stores 1 and returns false, later calls
// return true. Call it only when the event is about to be sent, because a second check before
// sending would suppress it.
bool BackofficeTracker::OnceEventSended(const std::string& name)
{
    const auto& once = OnceSendEvents();
    if (std::find(once.begin(), once.end(), name) == once.end())
        return false;
    const std::string key = OnceSendEventsPlayerPrefsPrefix + name;
    if (Engine::PreferenceStore::GetInt(key, 0) == 1)
        return true;
    Engine::PreferenceStore::SetInt(key, 1);
    // Written out at once so that the mark survives if the application is killed soon after.
    Engine::PreferenceStore::Save();
    return false;
}

void BackofficeTracker::StatsEventHandler(UpdateTypes, std::shared_ptr<Data::MatData> data)
{
    if (!data)
        return;
    const int32_t id = data->MatId();
    // The range is checked on the raw number before the cast, so server ids outside the known
    // types never reach the switch.
    if (id < static_cast<int32_t>(MATEventTypes::BecomDepositor) ||
        id > static_cast<int32_t>(MATEventTypes::NonDepositorReachedHeroLvl9))
        return;
    const auto type = static_cast<MATEventTypes>(id);
    const Parameters* params = CoreBase::Params();
    switch (type)
    {
        case MATEventTypes::BecomDepositor:
        {
            // Once per player and client version.
            const std::string version = params ? params->VersionValue : std::string();
            // The player id is part of the key and the version is the stored value. Player 42 has
            // a key starting with "42", and a new client version differs from the stored value, so
            // the event goes out again.
            const std::string key =
                std::to_string(Engine::PreferenceStore::GetInt("ServerUserId", 0)) + ACTION_BECOME_DEPOSITOR;
            if (Engine::PreferenceStore::GetString(key) != version)
            {
                CloudTrackEvent(ACTION_BECOME_DEPOSITOR);
                Engine::PreferenceStore::SetString(key, version);
            }
            return;
        }
        case MATEventTypes::Registration:
        {
            const Game* game = SessionObject();
            // Without a session object the player counts as new.
            const bool existing = game && game->IsExistsAccount;
            TrackAttributionEvent(existing ? "af_login" : "af_complete_registration");
            // With no parameters the id is empty, and CloudTrackEvent then sends the event without
            // a parameter.
            CloudTrackEvent(ACTION_REGISTRATION_COMPLETE, "id", params ? params->LoginId : std::string());
            // NEW_USER and SIGNIN are on the once-only list, RE_LOGIN is not, so a returning
            // player reports RE_LOGIN on each registration message.
            TrackBothEvents(existing ? RE_LOGIN : NEW_USER);
            TrackBothEvents(SIGNIN);
            return;
        }
        case MATEventTypes::Depositor:
            // The price, currency and id come from the latest offer held by billing, not from the
            // server message. The count of 0 leaves af_quantity out.
            TrackAttributionEvent("af_purchase", CommonInAppBilling::LastOfferPrice, 0,
                                  CommonInAppBilling::LastOfferCurrency, CommonInAppBilling::LastOfferID);
            CloudTrackEvent(ACTION_DEPOSITOR);
            return;
        default:
            // Each service filters for itself: TutorialComplete goes to both, the three
            // non-depositor types that have tokens go to attribution only, and a type known to
            // neither sends nothing.
            TrackAttributionEvent(type);
            if (const char* name = AnalyticsEventOf(type))
                CloudTrackEvent(name);
            return;
    }
}

std::string BackofficeTracker::AdvertisingId()
{
    return StaticAdvertisingId();
}

// Reads the id on demand, so it also works before any tracker has woken up. A failed read stays
// empty and is repeated on the next call.
std::string BackofficeTracker::StaticAdvertisingId()
{
    if (_advetisingId.empty())
        InitAdId();
    return _advetisingId;
}

void BackofficeTracker::InitAdId()
{
    _advetisingId = GetGAID();
}

// Keeps two cases apart: no answer means the platform has no client, which is logged and gives an
// empty string, while an empty answer gives the placeholder id. The placeholder is not empty, so
// StaticAdvertisingId caches it.
std::string BackofficeTracker::GetGAID()
{
    const std::optional<std::string> answer = Device::AttributionService::AdvertisingId();
    if (!answer)
    {
        Engine::Log::Error("Reading the advertising id failed: the platform has no advertising-id client");
        return {};
    }
    return answer->empty() ? std::string(ZeroAdvertisingId) : *answer;
}

std::string BackofficeTracker::VendorId()
{
    return _vendorId;
}

#pragma once

#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/Make.h"
#include "net/JSONNode.h"
#include "net/SocketEventData.h"
#include "platform/core/Event.h"
#include "platform/core/EventSubscription.h"
#include "platform/engine/Ref.h"

namespace HSServer
{
class HSConnection;
enum class PluginID : uint8_t;
}  // namespace HSServer

namespace Server
{
class BalancerPlugin;
class GamePlugin;
class BuildingPlugin;
class UserPlugin;
class CityPlugin;
class ChatPlugin;
class EnemyPlugin;
class ResearchPlugin;
class ItemPlugin;
class ErrorPlugin;
class UnitPlugin;
class TroopSetsPlugin;
class RecoveryPlugin;
class ResurrectionPlugin;
class KingdomPlugin;
class QuestPlugin;
class MarchPlugin;
class MarchSkinPlugin;
class PopupPlugin;
class MarketPlugin;
class AlliancePlugin;
class AllianceCityPlugin;
class AllianceTowersPlugin;
class UnionSiegePlugin;
class AllianceCityBuildingPlugin;
class AllianceResearchPlugin;
class AllianceCityTrapResearchPlugin;
class GlobalEventPlugin;
class TaskPlugin;
class CompetitionsPlugin;
class BankPlugin;
class MailPlugin;
class ContactPlugin;
class ArmorPlugin;
class BlackMarketPlugin;
class TempleEventPlugin;
class AnalyticsPlugin;
class HeroPlugin;
class CounselorPlugin;
class FacebookPlugin;
class CraftPlugin;
class RunePlugin;
class BlackListPlugin;
class MatPlugin;
class AssaultPlugin;
class NewsPlugin;
class RatingPlugin;
class SocialPlugin;
class PushNotificationPlugin;
class ThronePlugin;
class DignityPlugin;
class UnitsImprovePlugin;
class AcesPlugin;
class LoyaltyAwardPlugin;
class UserAchievementPlugin;
class QuorvelSurveyPlugin;
class UnionPlugin;
class BarbarianPlugin;
class InvaderNewbieQuestsPlugin;
class NewbieQuestsPlugin;
class ArchitectPlugin;
class PrecalendarPlugin;
class BankOffersPlugin;
class BankSubscriptionsPlugin;
class MultiBattlePassPlugin;
class MultiDignityPlugin;
class MeadMapPlugin;
class MeadMarchPlugin;
class GodsCupPlugin;
class CommonPresentPlugin;
class ElderQuestsPlugin;
class FairPlugin;
class QCoinsPlugin;
class ThroneStorePlugin;
class RorerodPlugin;
class RorerodHeroPlugin;
class RorerodDungeonPlugin;
class RorerodBattlePlugin;
class RorerodCraftPlugin;
class RorerodStorePlugin;
class RorerodStatisticPlugin;
namespace PlatformPuzzle
{
class PlatformPuzzlePlugin;
}  // namespace PlatformPuzzle
}  // namespace Server

class VipStatusPlugin;
class GoogleAchievementPlugin;
class SpecialResearchPlugin;
class EffectResearchPlugin;

namespace Server
{
class SocketConnection;

// Every plugin, in creation order: the controller property, then the class. The order is the
// order in which listeners of a name shared by several plugins are called.
#define NORVEKS_SERVER_PLUGINS(X)                                         \
    X(Balancer, ::Server::BalancerPlugin)                                 \
    X(Game, ::Server::GamePlugin)                                         \
    X(Building, ::Server::BuildingPlugin)                                 \
    X(User, ::Server::UserPlugin)                                         \
    X(City, ::Server::CityPlugin)                                         \
    X(Chat, ::Server::ChatPlugin)                                         \
    X(Enemy, ::Server::EnemyPlugin)                                       \
    X(Research, ::Server::ResearchPlugin)                                 \
    X(Item, ::Server::ItemPlugin)                                         \
    X(Error, ::Server::ErrorPlugin)                                       \
    X(Unit, ::Server::UnitPlugin)                                         \
    X(TroopSets, ::Server::TroopSetsPlugin)                               \
    X(Recovery, ::Server::RecoveryPlugin)                                 \
    X(Resurrection, ::Server::ResurrectionPlugin)                         \
    X(Kingdom, ::Server::KingdomPlugin)                                   \
    X(Quest, ::Server::QuestPlugin)                                       \
    X(March, ::Server::MarchPlugin)                                       \
    X(MarchSkin, ::Server::MarchSkinPlugin)                               \
    X(Popup, ::Server::PopupPlugin)                                       \
    X(Market, ::Server::MarketPlugin)                                     \
    X(Alliance, ::Server::AlliancePlugin)                                 \
    X(AllianceCity, ::Server::AllianceCityPlugin)                         \
    X(AllianceTowers, ::Server::AllianceTowersPlugin)                     \
    X(UnionSiegePlugin, ::Server::UnionSiegePlugin)                       \
    X(AllianceCityBuilding, ::Server::AllianceCityBuildingPlugin)         \
    X(AllianceResearch, ::Server::AllianceResearchPlugin)                 \
    X(AllianceCityTrapResearch, ::Server::AllianceCityTrapResearchPlugin) \
    X(GlobalEvent, ::Server::GlobalEventPlugin)                           \
    X(Task, ::Server::TaskPlugin)                                         \
    X(Competitions, ::Server::CompetitionsPlugin)                         \
    X(Bank, ::Server::BankPlugin)                                         \
    X(Mail, ::Server::MailPlugin)                                         \
    X(Contacts, ::Server::ContactPlugin)                                  \
    X(Armor, ::Server::ArmorPlugin)                                       \
    X(BlackMarket, ::Server::BlackMarketPlugin)                           \
    X(TempleEvent, ::Server::TempleEventPlugin)                           \
    X(Analytics, ::Server::AnalyticsPlugin)                               \
    X(Hero, ::Server::HeroPlugin)                                         \
    X(Counselor, ::Server::CounselorPlugin)                               \
    X(Facebook, ::Server::FacebookPlugin)                                 \
    X(VipStatus, ::VipStatusPlugin)                                       \
    X(Craft, ::Server::CraftPlugin)                                       \
    X(Rune, ::Server::RunePlugin)                                         \
    X(BlackList, ::Server::BlackListPlugin)                               \
    X(Mat, ::Server::MatPlugin)                                           \
    X(Assault, ::Server::AssaultPlugin)                                   \
    X(News, ::Server::NewsPlugin)                                         \
    X(Ratings, ::Server::RatingPlugin)                                    \
    X(GoogleAchievement, ::GoogleAchievementPlugin)                       \
    X(Social, ::Server::SocialPlugin)                                     \
    X(PushNotification, ::Server::PushNotificationPlugin)                 \
    X(ThronePlugin, ::Server::ThronePlugin)                               \
    X(Dignity, ::Server::DignityPlugin)                                   \
    X(UnitsImprove, ::Server::UnitsImprovePlugin)                         \
    X(Aces, ::Server::AcesPlugin)                                         \
    X(LoyaltyAward, ::Server::LoyaltyAwardPlugin)                         \
    X(SpecialResearch, ::SpecialResearchPlugin)                           \
    X(EffectResearch, ::EffectResearchPlugin)                             \
    X(UserAchievement, ::Server::UserAchievementPlugin)                   \
    X(QuorvelSurvey, ::Server::QuorvelSurveyPlugin)                       \
    X(Union, ::Server::UnionPlugin)                                       \
    X(Barbarian, ::Server::BarbarianPlugin)                               \
    X(InvaderNewbieQuests, ::Server::InvaderNewbieQuestsPlugin)           \
    X(NewbieQuests, ::Server::NewbieQuestsPlugin)                         \
    X(PlatformPuzzle, ::Server::PlatformPuzzle::PlatformPuzzlePlugin)     \
    X(Architect, ::Server::ArchitectPlugin)                               \
    X(Precalendar, ::Server::PrecalendarPlugin)                           \
    X(BankOffers, ::Server::BankOffersPlugin)                             \
    X(BankSubscriptions, ::Server::BankSubscriptionsPlugin)               \
    X(MultiBattlePass, ::Server::MultiBattlePassPlugin)                   \
    X(MultiDignity, ::Server::MultiDignityPlugin)                         \
    X(MeadMap, ::Server::MeadMapPlugin)                                   \
    X(MeadMarch, ::Server::MeadMarchPlugin)                               \
    X(GodsCup, ::Server::GodsCupPlugin)                                   \
    X(CommonPresent, ::Server::CommonPresentPlugin)                       \
    X(ElderQuests, ::Server::ElderQuestsPlugin)                           \
    X(Fair, ::Server::FairPlugin)                                         \
    X(QCoins, ::Server::QCoinsPlugin)                                     \
    X(ThroneStore, ::Server::ThroneStorePlugin)                           \
    X(Rorerod, ::Server::RorerodPlugin)                                   \
    X(RorerodHero, ::Server::RorerodHeroPlugin)                           \
    X(RorerodDungeon, ::Server::RorerodDungeonPlugin)                     \
    X(RorerodBattle, ::Server::RorerodBattlePlugin)                       \
    X(RorerodCraft, ::Server::RorerodCraftPlugin)                         \
    X(RorerodStore, ::Server::RorerodStorePlugin)                         \
    X(RorerodStatistic, ::Server::RorerodStatisticPlugin)

// The registry of the server plugins and the router of received messages by name. Created once;
// it creates every plugin, which registers its listeners in its constructor. Messages come in
// through two hooks of the socket connection: pre-processing on the network thread that received
// the message (the typed record of its name is built there) and processing on the main thread.
//
// Listeners are added and removed on the main thread, apart from the plugins' own registrations
// while the controller is being created. Record registrations may race with the network threads
// and are locked.
//
// A dispatch calls the name's listener list as it was when the message came: a listener removed
// meanwhile still gets that message, unless its owner has ended. An owner that called
// RemoveAllServerEventListeners(this) (its Clean or destructor does), or a listener whose
// subscription token has gone, is never called again, not even by the dispatch under way.
class ServerController
{
public:
    using ServerEventHandler = std::function<void(const std::shared_ptr<SocketEventData>&)>;
    using ListenerId = uint64_t;

    // Which constructor builds a name's typed record.
    enum class EventDataCtorType : int32_t
    {
        Undefined = 0,
        SocketEventData = 1,
        JSONNode = 2,
        JSONNodeWithDateTime = 3,
    };

    // The record to pre-build for one message name.
    struct EventData
    {
        std::type_index Type = typeid(void);
        EventDataCtorType CtorType = EventDataCtorType::Undefined;
        // Gives the record as std::shared_ptr<Type>.
        std::function<std::any(const SocketEventData&)> Ctor;
    };

    // The controller of the run; null until one is created.
    static ServerController* Instance;

    // Hooks into the socket connection when one is given.
    explicit ServerController(SocketConnection* socket);
    ~ServerController();
    ServerController(const ServerController&) = delete;
    ServerController& operator=(const ServerController&) = delete;

    // The socket connection it routes for; null once that is gone.
    SocketConnection* Socket() const;

    // Appends a listener method to the name's list. The same listener may be added twice and is
    // then called twice.
    template <class T>
    void AddServerEventListener(std::string_view name, T* owner,
                                void (T::*method)(const std::shared_ptr<SocketEventData>&))
    {
        auto listener = std::make_shared<Listener>();
        listener->owner = Identity(owner);
        listener->key = MethodKey::Of(method);
        listener->call = [owner, method](const std::shared_ptr<SocketEventData>& data)
        {
            (owner->*method)(data);
        };
        Append(name, std::move(listener));
    }
    // As above, and the record T of the name is built before dispatch (AddServerEventData).
    template <class Record, class T>
    void AddServerEventListener(std::string_view name, T* owner,
                                void (T::*method)(const std::shared_ptr<SocketEventData>&))
    {
        AddServerEventListener(name, owner, method);
        AddServerEventData<Record>(name);
    }
    // A function listener; remove it with the returned id.
    ListenerId AddServerEventListener(std::string_view name, ServerEventHandler handler);
    // A function listener tagged with an owner, so RemoveAllServerEventListeners(owner) drops it.
    template <class T>
    ListenerId AddServerEventListener(std::string_view name, const T* owner, ServerEventHandler handler)
    {
        return AddFunction(name, Identity(owner), std::move(handler));
    }
    // A function listener that lives as long as the returned token (which is safe to outlive the
    // controller). An empty handler gives an empty token.
    [[nodiscard]] EventSubscription SubscribeServerEvent(std::string_view name, ServerEventHandler handler);

    // Drops every listener of the owner under every name, for good: none of them is called again,
    // not even by a dispatch under way.
    template <class T>
    void RemoveAllServerEventListeners(const T* owner)
    {
        RemoveAllOf(Identity(owner));
    }

    // Removes the first listener binding the same method to the same object. False when none.
    template <class T>
    bool RemoveServerEventListener(std::string_view name, T* owner,
                                   void (T::*method)(const std::shared_ptr<SocketEventData>&))
    {
        const void* identity = Identity(owner);
        const MethodKey key = MethodKey::Of(method);
        return RemoveFirst(
            name,
            [&](const Listener& listener)
            { return listener.id == 0 && listener.owner == identity && listener.key == key; },
            false);
    }
    bool RemoveServerEventListener(std::string_view name, ListenerId id);

    // Registers the record T to build from every message of the name, on the network thread,
    // into its PreProcessData: with T's constructor taking the message, else the message's node,
    // else the node and the receive time. A T with none of these registers nothing. The last
    // registration of a name wins.
    template <class T>
    void AddServerEventData(std::string_view name)
    {
        EventData entry;
        entry.Type = typeid(T);
        if constexpr (std::is_constructible_v<T, const SocketEventData&>)
        {
            entry.CtorType = EventDataCtorType::SocketEventData;
            entry.Ctor = [](const SocketEventData& data)
            {
                return std::any(Build<T>(data));
            };
        }
        else if constexpr (std::is_constructible_v<T, const SimpleJson::JSONNodePtr&>)
        {
            entry.CtorType = EventDataCtorType::JSONNode;
            entry.Ctor = [](const SocketEventData& data)
            {
                return std::any(Build<T>(data.Data()));
            };
        }
        else if constexpr (std::is_constructible_v<T, const SimpleJson::JSONNodePtr&,
                                                   const SocketEventData::Clock::time_point&>)
        {
            entry.CtorType = EventDataCtorType::JSONNodeWithDateTime;
            entry.Ctor = [](const SocketEventData& data)
            {
                return std::any(Build<T>(data.Data(), data.ReceiveTime));
            };
        }
        else
        {
            return;
        }
        StoreEventData(name, std::move(entry));
    }

    // Hands the text to the socket connection, addressed to the plugin id or else to the
    // connection's default, and notes the time.
    void SendMessage(const std::shared_ptr<HSServer::HSConnection>& socket, const std::string& text,
                     std::optional<HSServer::PluginID> pluginId = std::nullopt);
    // When the last command went out through SendMessage.
    std::chrono::local_time<std::chrono::system_clock::duration> LastMessageTime() const
    {
        return _lastMessageTime;
    }

    // Raised on the main thread for every named message, before it is routed by name.
    ::Event<std::shared_ptr<SocketEventData>> Event;

    // Network thread: builds the name's registered record into the message.
    void PreProcessMessageHandler(const std::shared_ptr<SocketEventData>& data) const;
    // Main thread: the general event, then the name's listeners (unless the name is ignored),
    // each in its own failure guard.
    void ProcessMessageHandler(const std::shared_ptr<SocketEventData>& data);

    // Whether the name is never routed to listeners (replies that only end a wait).
    bool IsIgnored(std::string_view name) const;

#define NORVEKS_PLUGIN_PROPERTY(property, type)   \
    const std::shared_ptr<type>& property() const \
    {                                             \
        return _plugins.property;                 \
    }
    NORVEKS_SERVER_PLUGINS(NORVEKS_PLUGIN_PROPERTY)
#undef NORVEKS_PLUGIN_PROPERTY

private:
    struct Listener
    {
        const void* owner = nullptr;
        MethodKey key;
        // Non-zero for a function listener.
        ListenerId id = 0;
        ServerEventHandler call;
        // Cleared when its owner ends; a dispatch under way skips it from then on.
        bool live = true;
    };
    // Shared between a list and the copies that dispatches hold, so ending a listener reaches them.
    using ListenerList = std::vector<std::shared_ptr<Listener>>;

    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    template <class V>
    using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

    struct Plugins
    {
#define NORVEKS_PLUGIN_FIELD(property, type) std::shared_ptr<type> property;
        NORVEKS_SERVER_PLUGINS(NORVEKS_PLUGIN_FIELD)
#undef NORVEKS_PLUGIN_FIELD
    };

    template <class T>
    static const void* Identity(T* owner)
    {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(owner);
        else
            return static_cast<const void*>(owner);
    }

    template <class T, class... Args>
    static std::shared_ptr<T> Build(const Args&... args)
    {
        if constexpr (Data::Record<T>)
            return Data::Make<T>(args...);
        else
            return std::make_shared<T>(args...);
    }

    void Append(std::string_view name, std::shared_ptr<Listener> listener);
    ListenerId AddFunction(std::string_view name, const void* owner, ServerEventHandler handler);
    // forGood: the listener is also skipped by a dispatch under way.
    template <class Match>
    bool RemoveFirst(std::string_view name, Match match, bool forGood);
    void RemoveAllOf(const void* identity);
    static void CancelSubscription(void* controller, uint64_t id);
    // The name's list, copied first when a dispatch holds it.
    ListenerList* Writable(std::string_view name, bool create);
    void StoreEventData(std::string_view name, EventData entry);
    void CreatePlugins();

    Engine::Ref<SocketConnection> _socket;
    uint64_t _preProcessHook = 0;
    uint64_t _processHook = 0;

    NameMap<std::shared_ptr<ListenerList>> _serverEventHandlerList;
    ListenerId _nextListenerId = 0;
    // Held weakly by subscription tokens, which may outlive the controller.
    std::shared_ptr<int> _anchor = std::make_shared<int>(0);

    NameMap<EventData> _serverEventData;
    mutable std::shared_mutex _serverEventDataMutex;

    const std::unordered_set<std::string_view> _serverEventIgnoreList;

    std::chrono::local_time<std::chrono::system_clock::duration> _lastMessageTime{};

    // Last, so the plugins go before the lists they registered with.
    Plugins _plugins;
};

template <class Match>
bool ServerController::RemoveFirst(std::string_view name, Match match, bool forGood)
{
    auto found = _serverEventHandlerList.find(name);
    if (found == _serverEventHandlerList.end() || !found->second)
        return false;
    const ListenerList& current = *found->second;
    for (size_t i = 0; i < current.size(); ++i)
    {
        if (match(*current[i]))
        {
            if (forGood)
                current[i]->live = false;
            ListenerList* list = Writable(name, false);
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}
}  // namespace Server

#include "net/ServerController.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "net/FailureText.h"
#include "net/HSConnection.h"
#include "net/SocketConnection.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "server_plugins/AcesPlugin.h"
#include "server_plugins/AllianceCityBuildingPlugin.h"
#include "server_plugins/AllianceCityPlugin.h"
#include "server_plugins/AllianceCityTrapResearchPlugin.h"
#include "server_plugins/AlliancePlugin.h"
#include "server_plugins/AllianceResearchPlugin.h"
#include "server_plugins/AllianceTowersPlugin.h"
#include "server_plugins/AnalyticsPlugin.h"
#include "server_plugins/ArchitectPlugin.h"
#include "server_plugins/ArmorPlugin.h"
#include "server_plugins/AssaultPlugin.h"
#include "server_plugins/BalancerPlugin.h"
#include "server_plugins/BankOffersPlugin.h"
#include "server_plugins/BankPlugin.h"
#include "server_plugins/BankSubscriptionsPlugin.h"
#include "server_plugins/BarbarianPlugin.h"
#include "server_plugins/BlackListPlugin.h"
#include "server_plugins/BlackMarketPlugin.h"
#include "server_plugins/BuildingPlugin.h"
#include "server_plugins/ChatPlugin.h"
#include "server_plugins/CityPlugin.h"
#include "server_plugins/CommonPresentPlugin.h"
#include "server_plugins/CompetitionsPlugin.h"
#include "server_plugins/ContactPlugin.h"
#include "server_plugins/CounselorPlugin.h"
#include "server_plugins/CraftPlugin.h"
#include "server_plugins/DignityPlugin.h"
#include "server_plugins/EffectResearchPlugin.h"
#include "server_plugins/ElderQuestsPlugin.h"
#include "server_plugins/EnemyPlugin.h"
#include "server_plugins/ErrorPlugin.h"
#include "server_plugins/FacebookPlugin.h"
#include "server_plugins/FairPlugin.h"
#include "server_plugins/GamePlugin.h"
#include "server_plugins/GlobalEventPlugin.h"
#include "server_plugins/GodsCupPlugin.h"
#include "server_plugins/GoogleAchievementPlugin.h"
#include "server_plugins/HeroPlugin.h"
#include "server_plugins/InvaderNewbieQuestsPlugin.h"
#include "server_plugins/ItemPlugin.h"
#include "server_plugins/KingdomPlugin.h"
#include "server_plugins/LoyaltyAwardPlugin.h"
#include "server_plugins/MailPlugin.h"
#include "server_plugins/MarchPlugin.h"
#include "server_plugins/MarchSkinPlugin.h"
#include "server_plugins/MarketPlugin.h"
#include "server_plugins/MatPlugin.h"
#include "server_plugins/MeadMapPlugin.h"
#include "server_plugins/MeadMarchPlugin.h"
#include "server_plugins/MultiBattlePassPlugin.h"
#include "server_plugins/MultiDignityPlugin.h"
#include "server_plugins/NewbieQuestsPlugin.h"
#include "server_plugins/NewsPlugin.h"
#include "server_plugins/PlatformPuzzlePlugin.h"
#include "server_plugins/PopupPlugin.h"
#include "server_plugins/PrecalendarPlugin.h"
#include "server_plugins/PushNotificationPlugin.h"
#include "server_plugins/QCoinsPlugin.h"
#include "server_plugins/QuestPlugin.h"
#include "server_plugins/QuorvelSurveyPlugin.h"
#include "server_plugins/RatingPlugin.h"
#include "server_plugins/RecoveryPlugin.h"
#include "server_plugins/ResearchPlugin.h"
#include "server_plugins/ResurrectionPlugin.h"
#include "server_plugins/RorerodBattlePlugin.h"
#include "server_plugins/RorerodCraftPlugin.h"
#include "server_plugins/RorerodDungeonPlugin.h"
#include "server_plugins/RorerodHeroPlugin.h"
#include "server_plugins/RorerodPlugin.h"
#include "server_plugins/RorerodStatisticPlugin.h"
#include "server_plugins/RorerodStorePlugin.h"
#include "server_plugins/RunePlugin.h"
#include "server_plugins/SocialPlugin.h"
#include "server_plugins/SpecialResearchPlugin.h"
#include "server_plugins/TaskPlugin.h"
#include "server_plugins/TempleEventPlugin.h"
#include "server_plugins/ThronePlugin.h"
#include "server_plugins/ThroneStorePlugin.h"
#include "server_plugins/TroopSetsPlugin.h"
#include "server_plugins/UnionPlugin.h"
#include "server_plugins/UnionSiegePlugin.h"
#include "server_plugins/UnitPlugin.h"
#include "server_plugins/UnitsImprovePlugin.h"
#include "server_plugins/UserAchievementPlugin.h"
#include "server_plugins/UserPlugin.h"
#include "server_plugins/VipStatusPlugin.h"

namespace Server
{
ServerController* ServerController::Instance = nullptr;

STATIC_STATE_RESET(ServerController, [] { ServerController::Instance = nullptr; });

namespace
{
template <class T>
std::shared_ptr<T> CreatePlugin(ServerController& controller)
{
    if constexpr (std::is_constructible_v<T, ServerController&>)
        return std::make_shared<T>(controller);
    else
        return std::make_shared<T>();
}
}  // namespace

ServerController::ServerController(SocketConnection* socket)
    : _socket(socket),
      // Replies that only end the awaited command; nobody listens to them by name.
      _serverEventIgnoreList{
          "abc.cue",  "act.aal",  "act.aao",  "act.aba", "act.aba2", "act.abc",  "act.abd",  "act.abs",
          "act.acc",  "act.acs",  "act.acv",  "act.ads", "act.aex",  "act.agb",  "act.ain2", "act.all",
          "act.alm",  "act.apc",  "act.ara",  "act.are", "act.arl",  "act.arn",  "act.aro",  "act.arp",
          "act.ars",  "act.aru",  "act.asc",  "act.ast", "act.avs",  "act.bda",  "act.bdd",  "act.bdn",
          "act.bdu",  "act.bka",  "act.bkd",  "act.bku", "act.bla",  "act.bld",  "act.bll",  "act.ccj",
          "act.chs",  "act.cna",  "act.cnd",  "act.crm", "act.crs",  "act.ctr",  "act.dac",  "act.dcp",
          "act.dlo",  "act.dsc",  "act.dss",  "act.eac", "act.gaa2", "act.gar2", "act.gch",  "act.har2",
          "act.hrc",  "act.hre",  "act.hrr",  "act.hrs", "act.hru",  "act.inj",  "act.itb",  "act.itu",
          "act.klc",  "act.knd2", "act.ksl3", "act.lcr", "act.lsh",  "act.lzn",  "act.lzr",  "act.mac",
          "act.mlr",  "act.mls",  "act.mpi",  "act.mps", "act.mra",  "act.mrh",  "act.mrr",  "act.msa",
          "act.obm2", "act.qsc",  "act.ras",  "act.rba", "act.rcv",  "act.rmj",  "act.rnr",  "act.rsa",
          "act.rtn2", "act.rus2", "act.scj",  "act.sea", "act.sec",  "act.sed",  "act.sen",  "act.sep",
          "act.seu",  "act.shl",  "act.stt",  "act.tsa", "act.tsc",  "act.uta",  "act.utd",  "act.wad",
          "act.wll",  "act.wrm",  "act.wst",  "adm.tpm", "bit.dbw",  "bit.dst2", "bit.qps",  "usr.atn",
      }
{
    _serverEventHandlerList.reserve(100);
    _serverEventData.reserve(100);
    Instance = this;
    CreatePlugins();
    // Messages come in only once every plugin has registered: the main thread does not read the
    // lists while the plugins fill them here (on a worker thread at first load), and no message
    // is pre-processed before its record type is known.
    if (socket)
    {
        _preProcessHook = socket->AddPreProcessMessage([this](const std::shared_ptr<SocketEventData>& data)
                                                       { PreProcessMessageHandler(data); });
        _processHook = socket->AddProcessMessage([this](const std::shared_ptr<SocketEventData>& data)
                                                 { ProcessMessageHandler(data); });
    }
}

ServerController::~ServerController()
{
    if (SocketConnection* socket = _socket.Get())
    {
        socket->RemovePreProcessMessage(_preProcessHook);
        socket->RemoveProcessMessage(_processHook);
    }
    if (Instance == this)
        Instance = nullptr;
}

SocketConnection* ServerController::Socket() const
{
    return _socket.Get();
}

void ServerController::CreatePlugins()
{
#define NORVEKS_CREATE_PLUGIN(property, type) _plugins.property = CreatePlugin<type>(*this);
    NORVEKS_SERVER_PLUGINS(NORVEKS_CREATE_PLUGIN)
#undef NORVEKS_CREATE_PLUGIN
}

ServerController::ListenerId ServerController::AddServerEventListener(std::string_view name,
                                                                      ServerEventHandler handler)
{
    return AddFunction(name, nullptr, std::move(handler));
}

ServerController::ListenerId ServerController::AddFunction(std::string_view name, const void* owner,
                                                           ServerEventHandler handler)
{
    if (!handler)
        return 0;
    auto listener = std::make_shared<Listener>();
    listener->owner = owner;
    listener->id = ++_nextListenerId;
    listener->call = std::move(handler);
    const ListenerId id = listener->id;
    Append(name, std::move(listener));
    return id;
}

EventSubscription ServerController::SubscribeServerEvent(std::string_view name, ServerEventHandler handler)
{
    const ListenerId id = AddFunction(name, nullptr, std::move(handler));
    if (id == 0)
        return {};
    return EventSubscription(std::weak_ptr<void>(_anchor), this, id, &ServerController::CancelSubscription);
}

void ServerController::CancelSubscription(void* controller, uint64_t id)
{
    auto& self = *static_cast<ServerController*>(controller);
    for (auto& [name, list] : self._serverEventHandlerList)
    {
        if (list && self.RemoveFirst(
                        name, [id](const Listener& listener) { return listener.id == id; }, true))
            return;
    }
}

bool ServerController::RemoveServerEventListener(std::string_view name, ListenerId id)
{
    if (id == 0)
        return false;
    return RemoveFirst(
        name, [id](const Listener& listener) { return listener.id == id; }, false);
}

void ServerController::RemoveAllOf(const void* identity)
{
    if (identity == nullptr)
        return;
    for (auto& [name, list] : _serverEventHandlerList)
    {
        if (!list || std::none_of(list->begin(), list->end(),
                                  [&](const std::shared_ptr<Listener>& listener)
                                  { return listener->owner == identity; }))
            continue;
        for (const auto& listener : *list)
        {
            if (listener->owner == identity)
                listener->live = false;
        }
        ListenerList* writable = Writable(name, false);
        std::erase_if(*writable,
                      [&](const std::shared_ptr<Listener>& listener) { return listener->owner == identity; });
    }
}

void ServerController::Append(std::string_view name, std::shared_ptr<Listener> listener)
{
    Writable(name, true)->push_back(std::move(listener));
}

ServerController::ListenerList* ServerController::Writable(std::string_view name, bool create)
{
    auto found = _serverEventHandlerList.find(name);
    if (found == _serverEventHandlerList.end())
    {
        if (!create)
            return nullptr;
        auto list = std::make_shared<ListenerList>();
        list->reserve(3);
        found = _serverEventHandlerList.emplace(std::string(name), std::move(list)).first;
    }
    else if (found->second.use_count() > 1)
    {
        // A dispatch is calling the old list; changes apply from the next message.
        found->second = std::make_shared<ListenerList>(*found->second);
    }
    return found->second.get();
}

void ServerController::StoreEventData(std::string_view name, EventData entry)
{
    std::unique_lock lock(_serverEventDataMutex);
    _serverEventData.insert_or_assign(std::string(name), std::move(entry));
}

void ServerController::PreProcessMessageHandler(const std::shared_ptr<SocketEventData>& data) const
{
    if (!data || !data->ActionField)
        return;
    std::function<std::any(const SocketEventData&)> ctor;
    {
        std::shared_lock lock(_serverEventDataMutex);
        auto found = _serverEventData.find(*data->ActionField);
        if (found == _serverEventData.end())
            return;
        ctor = found->second.Ctor;
    }
    // A failure here is the socket connection's: it drops this message.
    data->PreProcessData = ctor(*data);
}

void ServerController::ProcessMessageHandler(const std::shared_ptr<SocketEventData>& data)
{
    if (!data || !data->ActionField)
        return;
    // Kept by value: a handler may replace the message's name.
    const std::string name = *data->ActionField;
    Event.Invoke(data);
    if (IsIgnored(name))
        return;
    auto found = _serverEventHandlerList.find(name);
    if (found == _serverEventHandlerList.end() || !found->second)
        return;
    // The list as it is now: listeners added or removed by the calls count from the next message,
    // but an owner that ends is skipped at once. Nothing below touches the controller, which a
    // listener may destroy.
    const std::shared_ptr<ListenerList> listeners = found->second;
    for (const std::shared_ptr<Listener>& listener : *listeners)
    {
        if (!listener->live)
            continue;
        try
        {
            listener->call(data);
        }
        catch (...)
        {
            Engine::Log::Error("ServerController: a listener of \"" + name +
                               "\" failed: " + FailureText(std::current_exception()));
        }
    }
}

bool ServerController::IsIgnored(std::string_view name) const
{
    return _serverEventIgnoreList.contains(name);
}

void ServerController::SendMessage(const std::shared_ptr<HSServer::HSConnection>& socket,
                                   const std::string& text, std::optional<HSServer::PluginID> pluginId)
{
    SocketConnection* connection = _socket.Get();
    if (connection && socket)
        connection->Send(pluginId.value_or(socket->DefaultPluginID()), socket, text);
    _lastMessageTime = Engine::Time::Now();
}
}  // namespace Server

#include "net/SocketConnection.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "net/FailureText.h"
#include "net/HSConnection.h"
#include "net/HSEvent.h"
#include "net/JSON.h"
#include "net/JSONArray.h"
#include "net/JSONNode.h"
#include "net/PluginID.h"
#include "net/SocketEventData.h"
#include "platform/engine/IClock.h"
#include "platform/engine/Log.h"

namespace Server
{
namespace
{
// Each connection object gets its own serial, so that messages of a dropped connection are
// recognised after a new one has been made.
std::atomic<uint64_t> connectionSerial{0};
}  // namespace

// The received items and the message hooks: everything the connections' dispatch threads touch.
class SocketConnection::Inbox
{
public:
    struct Item
    {
        std::shared_ptr<SocketEventData> data;
        uint64_t serial = 0;
    };

    // Dispatch thread of one connection.
    void OnEvent(bool game, uint64_t serial, const HSServer::HSEvent& event)
    {
        using HSServer::HSEventType;
        switch (event.Type)
        {
            case HSEventType::Connecting:
                break;
            case HSEventType::Connected:
                Push(std::make_shared<SocketEventData>(game ? SocketEventType::GameConnected
                                                            : SocketEventType::BalancerConnected),
                     serial);
                break;
            case HSEventType::Disconnected:
            {
                auto item = std::make_shared<SocketEventData>(game ? SocketEventType::GameDisconnected
                                                                   : SocketEventType::BalancerDisconnected);
                if (game)
                    item->ServerDisconnect = event.ServerDisconnect;
                Push(std::move(item), serial);
                break;
            }
            case HSEventType::Error:
                Push(std::make_shared<SocketEventData>(
                         game ? SocketEventType::GameError : SocketEventType::BalancerError,
                         SimpleJson::JSONNode::From(event.ErrorText)),
                     serial);
                break;
            case HSEventType::Message:
                ParseServerMessage(game ? SocketEventType::GameMessage : SocketEventType::BalancerMessage,
                                   event.Message, serial);
                break;
        }
    }

    size_t Count()
    {
        std::lock_guard lock(_queueMutex);
        return _queue.size();
    }

    bool Pop(Item& item)
    {
        std::lock_guard lock(_queueMutex);
        if (_queue.empty())
            return false;
        item = std::move(_queue.front());
        _queue.pop_front();
        return true;
    }

    HookId AddPreProcess(MessageHandler handler)
    {
        std::unique_lock lock(_preProcessMutex);
        HookId id = ++_nextHookId;
        _preProcess.emplace_back(id, std::move(handler));
        return id;
    }

    // Waits for a hook that is running on a network thread, so its owner may go once this returns.
    void RemovePreProcess(HookId id)
    {
        std::unique_lock lock(_preProcessMutex);
        std::erase_if(_preProcess, [id](const auto& hook) { return hook.first == id; });
    }

    HookId AddProcess(MessageHandler handler)
    {
        std::lock_guard lock(_processMutex);
        HookId id = ++_nextHookId;
        auto list = _process ? std::make_shared<HookList>(*_process) : std::make_shared<HookList>();
        list->emplace_back(id, std::move(handler));
        _process = std::move(list);
        return id;
    }

    void RemoveProcess(HookId id)
    {
        std::lock_guard lock(_processMutex);
        if (!_process)
            return;
        auto list = std::make_shared<HookList>(*_process);
        std::erase_if(*list, [id](const auto& hook) { return hook.first == id; });
        _process = std::move(list);
    }

    // Main thread: a snapshot, so hooks may be added or removed while they run.
    void RunProcess(const std::shared_ptr<SocketEventData>& data)
    {
        std::shared_ptr<const HookList> hooks;
        {
            std::lock_guard lock(_processMutex);
            hooks = _process;
        }
        if (!hooks)
            return;
        for (const auto& hook : *hooks)
            hook.second(data);
    }

private:
    using HookList = std::vector<std::pair<HookId, MessageHandler>>;

    void Push(std::shared_ptr<SocketEventData> data, uint64_t serial)
    {
        std::lock_guard lock(_queueMutex);
        _queue.push_back(Item{std::move(data), serial});
    }

    void ParseServerMessage(SocketEventType type, const std::vector<uint8_t>& payload, uint64_t serial)
    {
        if (payload.empty() || (payload.size() == 2 && payload[0] == '[' && payload[1] == ']'))
            return;
        std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
        SimpleJson::JSONNodePtr root = SimpleJson::JSON::Parse(text);
        if (!root)
            return;

        std::vector<SimpleJson::JSONNodePtr> nodes;
        if (root->IsArray())
        {
            const auto& items = static_cast<const SimpleJson::JSONArray&>(*root).Items();
            nodes.assign(items.begin(), items.end());
        }
        else
        {
            nodes.push_back(root);
        }

        for (const auto& node : nodes)
        {
            if (!node || !node->IsObject())
                continue;
            SimpleJson::JSONNodePtr name;
            if (!node->TryGetValue("e", name))
                continue;
            std::optional<std::string> nameText = SimpleJson::JSONNode::ToText(name);
            if (!nameText || nameText->empty())
                continue;

            auto data = std::make_shared<SocketEventData>(type, node);
            if (!PreProcess(data))
                continue;
            Push(std::move(data), serial);
        }
    }

    // False when a hook failed: the message is dropped, the payload's other messages go on.
    bool PreProcess(const std::shared_ptr<SocketEventData>& data)
    {
        std::shared_lock lock(_preProcessMutex);
        for (const auto& hook : _preProcess)
        {
            try
            {
                hook.second(data);
            }
            catch (...)
            {
                Engine::Log::Error(
                    "SocketConnection: message \"" + data->ActionField.value_or("") +
                    "\" dropped, its record could not be built: " + FailureText(std::current_exception()));
                return false;
            }
        }
        return true;
    }

    std::mutex _queueMutex;
    std::deque<Item> _queue;

    std::shared_mutex _preProcessMutex;
    HookList _preProcess;

    std::mutex _processMutex;
    std::shared_ptr<const HookList> _process;

    std::atomic<HookId> _nextHookId{0};
};

SocketConnection::SocketConnection(std::shared_ptr<Engine::IClock> connectionClock)
    : _inbox(std::make_shared<Inbox>()), _connectionClock(std::move(connectionClock))
{
}

SocketConnection::~SocketConnection()
{
    DisposeConnections();
}

std::shared_ptr<HSServer::HSConnection> SocketConnection::CreateConnection(bool game)
{
    const uint64_t serial = ++connectionSerial;
    std::weak_ptr<Inbox> inbox = _inbox;
    auto connection = std::make_shared<HSServer::HSConnection>(
        game ? HSServer::PluginID::Game : HSServer::PluginID::Authorization,
        [inbox, game, serial](const HSServer::HSEvent& event)
        {
            if (auto target = inbox.lock())
                target->OnEvent(game, serial, event);
        },
        _connectionClock);
    (game ? _gameSerial : _balancerSerial) = serial;
    return connection;
}

bool SocketConnection::BalancerConnect(const std::string& address, int32_t port)
{
    if (!_balancerSocket)
        _balancerSocket = CreateConnection(false);
    if (_balancerSocket->Connected())
        return true;
    return _balancerSocket->Connect(address, port);
}

bool SocketConnection::GameConnect(const std::string& address, int32_t port)
{
    if (!_gameSocket)
        _gameSocket = CreateConnection(true);
    return _gameSocket->Connect(address, port);
}

void SocketConnection::DisconnectGame(bool wait)
{
    if (!_gameSocket)
        return;
    // Forgotten first: the disconnect delivers its events through the inbox, not through us.
    auto connection = std::move(_gameSocket);
    _gameSerial = 0;
    connection->Disconnect(wait, true);
}

void SocketConnection::DisconnectBalancer(bool wait)
{
    if (!_balancerSocket)
        return;
    auto connection = std::move(_balancerSocket);
    _balancerSerial = 0;
    connection->Disconnect(wait, true);
}

void SocketConnection::Disconnect()
{
    DisconnectGame(true);
    DisconnectBalancer(true);
}

bool SocketConnection::IsBalancerConnected() const
{
    return IsConnected(_balancerSocket);
}

bool SocketConnection::IsGameConnected() const
{
    return IsConnected(_gameSocket);
}

bool SocketConnection::IsConnected(const std::shared_ptr<HSServer::HSConnection>& connection)
{
    return connection && connection->Connected();
}

std::shared_ptr<HSServer::HSConnection> SocketConnection::ConnectedSocket() const
{
    if (IsGameConnected())
        return _gameSocket;
    if (IsBalancerConnected())
        return _balancerSocket;
    return nullptr;
}

void SocketConnection::Send(HSServer::PluginID pluginId,
                            const std::shared_ptr<HSServer::HSConnection>& connection,
                            const std::string& text)
{
    if (!connection)
        return;
    connection->Send(pluginId, std::vector<uint8_t>(text.begin(), text.end()), text);
}

SocketConnection::HookId SocketConnection::AddPreProcessMessage(MessageHandler handler)
{
    return _inbox->AddPreProcess(std::move(handler));
}

void SocketConnection::RemovePreProcessMessage(HookId id)
{
    _inbox->RemovePreProcess(id);
}

SocketConnection::HookId SocketConnection::AddProcessMessage(MessageHandler handler)
{
    return _inbox->AddProcess(std::move(handler));
}

void SocketConnection::RemoveProcessMessage(HookId id)
{
    _inbox->RemoveProcess(id);
}

void SocketConnection::Update()
{
    // Items that arrive while these are handled wait for the next frame.
    const size_t count = _inbox->Count();
    for (size_t i = 0; i < count; ++i)
    {
        Inbox::Item item;
        if (!_inbox->Pop(item))
            break;
        const std::shared_ptr<SocketEventData>& data = item.data;
        switch (data->Type)
        {
            case SocketEventType::BalancerConnected:
                BalancerConnected.Invoke();
                break;
            case SocketEventType::BalancerDisconnected:
                BalancerDisconnected.Invoke();
                break;
            case SocketEventType::GameConnected:
                GameConnected.Invoke();
                break;
            case SocketEventType::GameDisconnected:
            {
                _isServerDisconnect = data->ServerDisconnect;
                struct Clear
                {
                    bool& flag;
                    ~Clear() { flag = false; }
                } clear{_isServerDisconnect};
                GameDisconnected.Invoke();
                break;
            }
            case SocketEventType::BalancerError:
            case SocketEventType::GameError:
            {
                HSServer::HSErrorEventArgs args;
                if (data->Data())
                    args.Message = data->Data()->Value();
                (data->Type == SocketEventType::BalancerError ? BalancerError : GameError).Invoke(args);
                break;
            }
            case SocketEventType::BalancerMessage:
            case SocketEventType::GameMessage:
            case SocketEventType::SpaceMessage:
            {
                const bool balancer = data->Type == SocketEventType::BalancerMessage;
                const bool current = balancer ? item.serial == _balancerSerial && IsBalancerConnected()
                                              : item.serial == _gameSerial && IsGameConnected();
                if (!current)
                    break;
                try
                {
                    _inbox->RunProcess(data);
                }
                catch (...)
                {
                    Engine::Log::Error("SocketConnection: processing \"" + data->ActionField.value_or("") +
                                       "\" failed: " + FailureText(std::current_exception()));
                }
                break;
            }
        }
    }
}

size_t SocketConnection::QueuedCount() const
{
    return _inbox->Count();
}

void SocketConnection::OnApplicationQuit()
{
    DisposeConnections();
}

void SocketConnection::DisposeConnections()
{
    if (_gameSocket)
        _gameSocket->Dispose();
    if (_balancerSocket)
        _balancerSocket->Dispose();
}
}  // namespace Server

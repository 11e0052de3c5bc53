/*
 * Runs a game link and a balancer link side by side and hands what they receive to one thread.
 * Events arrive on each connection's dispatch thread, where payloads are bounded, parsed, run
 * through the pre-process hooks and put in a shared queue. Update empties that queue on the
 * caller's thread, raising connection events and running the process hooks. A serial per
 * connection object ties queued messages to their connection, so leftovers of a dropped one are
 * discarded. The estimated cost of unhandled messages decides whether the connections may read
 * further frames.
 */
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
#include "net/PayloadCensus.h"
#include "net/PluginID.h"
#include "net/SocketEventData.h"
#include "platform/core/Format.h"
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
        // Serial of the connection object that delivered the item. Purge and Update compare it to
        // tell messages of the present connection from those of a dropped one.
        uint64_t serial = 0;
        // Estimated memory, counted against the queue bound while the item waits.
        std::size_t cost = 0;
    };

    explicit Inbox(const Options& options) { SetOptions(options); }

    // Each bound is a separate atomic because the dispatch and network threads read them while
    // this runs. New values apply from the next payload or room check; items already queued stay.
    void SetOptions(const Options& options)
    {
        _maxMessages = options.MaxMessagesPerPayload;
        _maxValues = options.MaxValuesPerPayload;
        _maxQueued = options.MaxQueuedBytes;
    }

    // Which connection object of each role is current; 0 when none.
    void SetCurrent(bool game, uint64_t serial) { (game ? _game : _balancer) = serial; }

    // Network threads: whether another frame may be read.
    bool HasRoom() const { return _queuedCost.load(std::memory_order_relaxed) < _maxQueued.load(); }

    // Dispatch thread of one connection.
    void OnEvent(bool game, uint64_t serial, const HSServer::HSEvent& event)
    {
        using HSServer::HSEventType;
        switch (event.Type)
        {
            // Produces no item, so nothing is raised in Update for a connection attempt that has
            // only begun.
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
                // Only the game side carries this flag across; Update publishes it while
                // GameDisconnected is raised.
                if (game)
                    item->ServerDisconnect = event.ServerDisconnect;
                Push(std::move(item), serial);
                break;
            }
            case HSEventType::Error:
                // The error text travels as a JSON node because the item's payload is one; Update
                // reads it back through Value().
                Push(std::make_shared<SocketEventData>(
                         game ? SocketEventType::GameError : SocketEventType::BalancerError,
                         SimpleJson::JSONNode::From(event.ErrorText)),
                     serial);
                break;
            case HSEventType::Message:
                // May throw PayloadRejected, which passes through OnEvent to the connection that
                // called it.
                ParseServerMessage(game, event.Message, serial);
                break;
        }
    }

    size_t Count()
    {
        std::lock_guard lock(_queueMutex);
        return _queue.size();
    }

    // Includes the item Update has in hand, which Count no longer sees, so this can be above zero
    // while Count is 0.
    size_t Bytes() const { return _queuedCost.load(); }

    // Leaves the item's cost counted, so each successful Pop has to be followed by one Done.
    // Returns false on an empty queue and leaves the item untouched.
    bool Pop(Item& item)
    {
        std::lock_guard lock(_queueMutex);
        if (_queue.empty())
            return false;
        item = std::move(_queue.front());
        _queue.pop_front();
        return true;
    }

    // An item taken by Pop has been handled: what it held no longer counts against the bound.
    // Until then it does, so that the next payload is not parsed beside one still in hand.
    void Done(Item& item)
    {
        // The record is let go before its cost, so room is not reported while this reference still
        // holds the memory. Exchanging the cost for 0 makes a second Done on the same item
        // harmless.
        item.data.reset();
        _queuedCost -= std::exchange(item.cost, 0);
    }

    // Throws away the waiting messages of a dropped connection; its connection events stay.
    void Purge(uint64_t serial)
    {
        std::deque<Item> dropped;
        {
            std::lock_guard lock(_queueMutex);
            // The partition is stable, so what stays keeps its arrival order. With message(3),
            // connected(3), message(4) queued, Purge(3) leaves connected(3), message(4). Serials
            // given out start at 1, so Purge(0) removes nothing.
            auto keep = std::stable_partition(_queue.begin(), _queue.end(),
                                              [&](const Item& item)
                                              { return item.serial != serial || !IsMessage(*item.data); });
            for (auto it = keep; it != _queue.end(); ++it)
            {
                _queuedCost -= it->cost;
                dropped.push_back(std::move(*it));
            }
            _queue.erase(keep, _queue.end());
        }
        // The records go here, outside the lock.
    }

    HookId AddPreProcess(MessageHandler handler)
    {
        // Hooks run under the shared side of this lock, so a pre-process hook must not add or
        // remove pre-process hooks itself: it would wait for its own lock.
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

    // Builds a new list and swaps it in rather than changing the old one, since RunProcess may be
    // walking the old one without holding the lock.
    HookId AddProcess(MessageHandler handler)
    {
        std::lock_guard lock(_processMutex);
        auto hook = std::make_shared<ProcessHook>();
        hook->id = ++_nextHookId;
        hook->call = std::move(handler);
        auto list = _process ? std::make_shared<ProcessList>(*_process) : std::make_shared<ProcessList>();
        list->push_back(hook);
        _process = std::move(list);
        return hook->id;
    }

    // Clearing the live flag reaches snapshots already taken, which share the hook objects, while
    // the new list serves later messages. Unlike RemovePreProcess, this does not wait for a call
    // already in progress. An unknown id changes nothing.
    void RemoveProcess(HookId id)
    {
        std::lock_guard lock(_processMutex);
        if (!_process)
            return;
        auto list = std::make_shared<ProcessList>(*_process);
        for (const auto& hook : *list)
        {
            if (hook->id == id)
                hook->live = false;
        }
        std::erase_if(*list, [id](const auto& hook) { return hook->id == id; });
        _process = std::move(list);
    }

    // Main thread: a snapshot, so hooks may be added or removed while they run; a removed one is
    // skipped from then on.
    void RunProcess(const std::shared_ptr<SocketEventData>& data)
    {
        std::shared_ptr<const ProcessList> hooks;
        {
            std::lock_guard lock(_processMutex);
            hooks = _process;
        }
        if (!hooks)
            return;
        // An exception from a hook ends the loop, so the hooks after it do not see this message;
        // Update catches and logs it.
        for (const auto& hook : *hooks)
        {
            if (hook->live)
                hook->call(data);
        }
    }

private:
    using HookList = std::vector<std::pair<HookId, MessageHandler>>;
    // Held by shared pointer so that every copy of the list refers to the same live flag, and so
    // that a hook removed during its own call is not destroyed under it.
    struct ProcessHook
    {
        HookId id = 0;
        MessageHandler call;
        std::atomic<bool> live{true};
    };
    using ProcessList = std::vector<std::shared_ptr<ProcessHook>>;

    static bool IsMessage(const SocketEventData& data)
    {
        return data.Type == SocketEventType::BalancerMessage || data.Type == SocketEventType::GameMessage ||
               data.Type == SocketEventType::SpaceMessage;
    }

    // Connection events cost 0: they do not use up the receive bound, and are queued even when it
    // is full.
    void Push(std::shared_ptr<SocketEventData> data, uint64_t serial)
    {
        std::lock_guard lock(_queueMutex);
        _queue.push_back(Item{std::move(data), serial, 0});
    }

    // Runs on the dispatch thread: cheap refusals first, then the census, the parse and the hooks,
    // and last the queue. The queue lock is taken only at the end, so Update is not held up by
    // parsing or by a slow hook.
    void ParseServerMessage(bool game, const std::vector<uint8_t>& payload, uint64_t serial)
    {
        if (payload.empty() || (payload.size() == 2 && payload[0] == '[' && payload[1] == ']'))
            return;
        // A dropped connection's payloads are not parsed any more.
        if (serial != (game ? _game : _balancer).load())
            return;
        std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());

        // Before anything is built: a payload that would expand past the bounds is refused whole.
        const std::size_t maxMessages = _maxMessages.load();
        // Both limits are read once, so the census and the checks below agree even if SetOptions
        // runs meanwhile. The comparisons are strict: with a limit of 100, a payload of 100
        // messages passes and one of 101 is refused.
        const std::size_t maxValues = _maxValues.load();
        const PayloadCensus census = PayloadCensus::Of(text, maxMessages, maxValues);
        if (census.Messages > maxMessages)
            throw HSServer::PayloadRejected(
                Format("SocketConnection: a payload of more than {0} messages was refused", maxMessages));
        if (census.Values > maxValues)
            throw HSServer::PayloadRejected(
                Format("SocketConnection: a payload of more than {0} values was refused", maxValues));

        SimpleJson::JSONNodePtr root = SimpleJson::JSON::Parse(text);
        if (!root)
            return;

        // A single object and an array of objects are brought to the same form, so one loop
        // handles both.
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
        // Drops this function's reference to the root, so a message waiting in the queue does not
        // keep the whole array alive through it.
        root.reset();

        const SocketEventType type = game ? SocketEventType::GameMessage : SocketEventType::BalancerMessage;
        std::vector<std::shared_ptr<SocketEventData>> messages;
        messages.reserve(nodes.size());
        for (auto& node : nodes)
        {
            // Elements that are not objects, or that lack a non-empty "e", are skipped silently;
            // the rest of the payload goes on.
            if (!node || !node->IsObject())
                continue;
            SimpleJson::JSONNodePtr name;
            if (!node->TryGetValue("e", name))
                continue;
            std::optional<std::string> nameText = SimpleJson::JSONNode::ToText(name);
            if (!nameText || nameText->empty())
                continue;

            auto data = std::make_shared<SocketEventData>(type, std::move(node));
            // Hooks finish before the message is queued, so the process hooks in Update see what
            // they have done to it.
            if (!PreProcess(data))
                continue;
            messages.push_back(std::move(data));
        }
        if (messages.empty())
            return;

        // What the payload holds once parsed, shared out over its messages.
        const std::size_t total = payload.size() + census.Values * ValueCost + messages.size() * MessageCost;
        const std::size_t each = total / messages.size();
        // One lock for the whole payload: its messages enter next to each other and in order, and
        // Count sees all or none of them.
        std::lock_guard lock(_queueMutex);
        for (std::size_t i = 0; i < messages.size(); ++i)
        {
            // The first message takes the rounding remainder, so the shares add up to the total
            // exactly. For a total of 1000 over 3 messages, each is 333 and the first gets 1000 -
            // 666 = 334.
            const std::size_t cost = i == 0 ? total - each * (messages.size() - 1) : each;
            // Added under the lock and before the item can be popped, so Done or Purge cannot
            // subtract a cost not yet counted and wrap the unsigned sum.
            _queuedCost += cost;
            _queue.push_back(Item{std::move(messages[i]), serial, cost});
        }
    }

    // False when a hook failed: the message is dropped, the payload's other messages go on.
    bool PreProcess(const std::shared_ptr<SocketEventData>& data)
    {
        // Shared, so both connections' threads may run the same hook at once; a hook has to allow
        // for that.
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
    // Sum of the costs of queued messages and of the one in hand. Atomic because HasRoom and Done
    // use it without the queue lock.
    std::atomic<std::size_t> _queuedCost{0};

    std::atomic<std::size_t> _maxMessages{0};
    std::atomic<std::size_t> _maxValues{0};
    std::atomic<std::size_t> _maxQueued{0};
    std::atomic<uint64_t> _game{0};
    std::atomic<uint64_t> _balancer{0};

    std::shared_mutex _preProcessMutex;
    HookList _preProcess;

    std::mutex _processMutex;
    // The list behind this pointer is not changed once published; the mutex guards only the
    // pointer. Null until the first hook is added.
    std::shared_ptr<const ProcessList> _process;

    // Shared by both hook kinds, which are guarded by different mutexes, hence atomic. Numbering
    // starts at 1.
    std::atomic<HookId> _nextHookId{0};
};

SocketConnection::SocketConnection(std::shared_ptr<Engine::IClock> connectionClock)
    : SocketConnection(std::move(connectionClock), Options{})
{
}

SocketConnection::SocketConnection(std::shared_ptr<Engine::IClock> connectionClock, Options options)
    : _inbox(std::make_shared<Inbox>(options)),
      _connectionClock(std::move(connectionClock)),
      _options(options)
{
}

SocketConnection::~SocketConnection()
{
    DisposeConnections();
}

// The message, value and queue bounds reach the inbox at once. MaxInflatedSize is copied when a
// connection is created, so an existing connection keeps its old value.
void SocketConnection::SetOptions(Options options)
{
    _options = options;
    _inbox->SetOptions(options);
}

std::shared_ptr<HSServer::HSConnection> SocketConnection::CreateConnection(bool game)
{
    const uint64_t serial = ++connectionSerial;
    // The callbacks hold the inbox weakly and never refer to this object, so a connection that
    // outlives it finds no inbox: events are then ignored and reading is not held back.
    std::weak_ptr<Inbox> inbox = _inbox;
    HSServer::HSConnection::Options options;
    options.MaxInflatedSize = _options.MaxInflatedSize;
    // Back-pressure: while the received items fill their bound, no further frame is read.
    options.MayReceive = [inbox]
    {
        auto target = inbox.lock();
        return !target || target->HasRoom();
    };
    // Set before the connection exists, because ParseServerMessage drops payloads whose serial is
    // not the current one.
    _inbox->SetCurrent(game, serial);
    auto connection = std::make_shared<HSServer::HSConnection>(
        game ? HSServer::PluginID::Game : HSServer::PluginID::Authorization,
        [inbox, game, serial](const HSServer::HSEvent& event)
        {
            if (auto target = inbox.lock())
                target->OnEvent(game, serial, event);
        },
        _connectionClock, std::move(options));
    (game ? _gameSerial : _balancerSerial) = serial;
    return connection;
}

// Reuses the connection object, and with it the serial, until DisconnectBalancer lets it go. An
// existing connection counts as success, whatever address is passed.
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
    const uint64_t serial = std::exchange(_gameSerial, 0);
    // Clearing the current serial before the purge stops further payloads from being parsed. One
    // already past that check can still be queued after the purge; Update discards it, since
    // _gameSerial is now 0 and matches no item.
    _inbox->SetCurrent(true, 0);
    _inbox->Purge(serial);
    connection->Disconnect(wait, true);
}

void SocketConnection::DisconnectBalancer(bool wait)
{
    if (!_balancerSocket)
        return;
    auto connection = std::move(_balancerSocket);
    const uint64_t serial = std::exchange(_balancerSerial, 0);
    _inbox->SetCurrent(false, 0);
    _inbox->Purge(serial);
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

// The game connection is preferred when both are up; null when neither is.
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
    // Without a connection the text is dropped silently.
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
        // The count is only an upper limit: a handler may disconnect, and the purge then leaves
        // fewer items than were counted.
        if (!_inbox->Pop(item))
            break;
        // Releases the item's cost on every way out of this pass, including an exception from an
        // event handler, which is not caught here. The local data reference below is declared
        // later and so is gone by then.
        struct Handled
        {
            Inbox& inbox;
            Inbox::Item& item;
            ~Handled() { inbox.Done(item); }
        } handled{*_inbox, item};
        const std::shared_ptr<SocketEventData> data = item.data;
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
                // The flag holds only while GameDisconnected is raised, and is reset even if a
                // handler throws.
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
                // Checked for each message, since an earlier handler in this same loop may have
                // disconnected or replaced the connection. Connection events have no such check
                // and are still raised for a dropped connection.
                const bool current = balancer ? item.serial == _balancerSerial && IsBalancerConnected()
                                              : item.serial == _gameSerial && IsGameConnected();
                if (!current)
                    break;
                // A failing hook costs only this message; the loop goes on with the next.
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

size_t SocketConnection::QueuedBytes() const
{
    return _inbox->Bytes();
}

void SocketConnection::OnApplicationQuit()
{
    DisposeConnections();
}

// Unlike the disconnect methods, this keeps the pointers and serials. After OnApplicationQuit the
// destructor comes through here again with the same connections, so Dispose has to accept a second
// call.
void SocketConnection::DisposeConnections()
{
    _inbox->SetCurrent(true, 0);
    _inbox->SetCurrent(false, 0);
    _inbox->Purge(_gameSerial);
    _inbox->Purge(_balancerSerial);
    if (_gameSocket)
        _gameSocket->Dispose();
    if (_balancerSocket)
        _balancerSocket->Dispose();
}
}  // namespace Server

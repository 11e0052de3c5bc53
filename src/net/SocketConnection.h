#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/HSErrorEventArgs.h"
#include "net/HSSettings.h"
#include "platform/core/Event.h"
#include "platform/engine/Behaviour.h"

namespace Engine
{
class IClock;
}  // namespace Engine

namespace HSServer
{
class HSConnection;
struct HSEvent;
enum class PluginID : uint8_t;
}  // namespace HSServer

namespace Server
{
class SocketEventData;

// The component on the scene root that owns the balancer (login) connection and the game
// connection. Their payloads are split into messages on the connections' dispatch threads; the
// main thread takes the received items in Update, at most as many per frame as were waiting when
// the frame's update began. A message is delivered only while the connection that received it
// is still the current one and connected; connection events are always delivered.
//
// Connecting, disconnecting, sending and the events are main-thread only. The message hooks may
// be added and removed from any thread; a pre-processing hook runs on a network thread and must
// only build records from the message (and must not add or remove hooks itself). A removed
// processing hook is not called again, not even for the rest of the item being delivered.
//
// What a server sends is bounded in what it expands into: a payload may inflate to
// MaxInflatedSize bytes, and may hold at most MaxMessagesPerPayload messages and
// MaxValuesPerPayload values (a payload over either is refused as an error of its connection,
// which closes it). Received items not yet delivered are bounded by MaxQueuedBytes of estimated
// memory: once that is reached the connections read no further frame until Update has drained
// the queue (nothing is lost). A dropped connection's undelivered messages are thrown away and
// its payloads no longer parsed.
class SocketConnection : public Engine::Behaviour
{
public:
    using MessageHandler = std::function<void(const std::shared_ptr<SocketEventData>&)>;
    using HookId = uint64_t;

    struct Options
    {
        // What one compressed payload may inflate to.
        std::size_t MaxInflatedSize = HSServer::Settings::MaxInflatedSize;
        std::size_t MaxMessagesPerPayload = 100000;
        // Objects, arrays and scalars in one payload; bounds what its parsed form holds.
        std::size_t MaxValuesPerPayload = 500000;
        // Estimated memory of the received items waiting for Update.
        std::size_t MaxQueuedBytes = 32u * 1024u * 1024u;
    };
    // What one parsed value and one message are counted as holding, for the queue bound.
    static constexpr std::size_t ValueCost = 128;
    static constexpr std::size_t MessageCost = 256;

    // The clock of the connections' time rules (liveness, stalls); the system clock when null.
    explicit SocketConnection(std::shared_ptr<Engine::IClock> connectionClock = nullptr);
    SocketConnection(std::shared_ptr<Engine::IClock> connectionClock, Options options);
    ~SocketConnection() override;

    // The payload and queue bounds apply at once, the inflate bound to connections made from now on.
    void SetOptions(Options options);
    const Options& GetOptions() const { return _options; }

    // Creates the balancer connection on first use; true at once when it is connected already.
    bool BalancerConnect(const std::string& address, int32_t port);
    // Creates the game connection on first use; a running connection is dropped and redone.
    bool GameConnect(const std::string& address, int32_t port);
    // Closes and forgets the connection; the next connect makes a new one.
    void DisconnectGame(bool wait);
    void DisconnectBalancer(bool wait);
    // Both, waiting, game first.
    void Disconnect();

    const std::shared_ptr<HSServer::HSConnection>& BalancerSocket() const { return _balancerSocket; }
    const std::shared_ptr<HSServer::HSConnection>& GameSocket() const { return _gameSocket; }
    bool IsBalancerConnected() const;
    bool IsGameConnected() const;
    static bool IsConnected(const std::shared_ptr<HSServer::HSConnection>& connection);
    // The game connection when connected, else the balancer connection when connected, else null.
    std::shared_ptr<HSServer::HSConnection> ConnectedSocket() const;

    // Sends the text's UTF-8 bytes on the connection; nothing without one.
    void Send(HSServer::PluginID pluginId, const std::shared_ptr<HSServer::HSConnection>& connection,
              const std::string& text);

    // True only while GameDisconnected is raised for a disconnect that the server caused.
    bool IsServerDisconnect() const { return _isServerDisconnect; }

    ::Event<> BalancerConnected;
    ::Event<> BalancerDisconnected;
    ::Event<> GameConnected;
    ::Event<> GameDisconnected;
    ::Event<HSServer::HSErrorEventArgs> BalancerError;
    ::Event<HSServer::HSErrorEventArgs> GameError;

    // Run for every parsed message on the network thread that received it, before it is queued.
    // A hook that throws loses that message only (logged); the payload's others go on.
    HookId AddPreProcessMessage(MessageHandler handler);
    void RemovePreProcessMessage(HookId id);
    // Run on the main thread for every delivered message, in the order added.
    HookId AddProcessMessage(MessageHandler handler);
    void RemoveProcessMessage(HookId id);

    // Delivers the items that were waiting when it began (main thread, once per frame).
    void Update() override;
    // Received items not yet delivered (any thread).
    size_t QueuedCount() const;
    // Their estimated memory (any thread).
    size_t QueuedBytes() const;

protected:
    void OnApplicationQuit() override;

private:
    class Inbox;

    std::shared_ptr<HSServer::HSConnection> CreateConnection(bool game);
    void DisposeConnections();

    // Shared with the connections' callbacks, which may outlive this component by a moment.
    std::shared_ptr<Inbox> _inbox;
    std::shared_ptr<Engine::IClock> _connectionClock;
    Options _options;
    std::shared_ptr<HSServer::HSConnection> _balancerSocket;
    std::shared_ptr<HSServer::HSConnection> _gameSocket;
    // Which connection object a queued message came from; 0 when there is none.
    uint64_t _balancerSerial = 0;
    uint64_t _gameSerial = 0;
    bool _isServerDisconnect = false;
};
}  // namespace Server

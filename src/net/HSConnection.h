#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/HSEvent.h"
#include "net/HSSettings.h"
#include "net/PluginID.h"

namespace Engine
{
class IClock;
}  // namespace Engine

namespace HSServer
{
// Where a ping is counted by the overflow guard: queued, or written.
enum class MessagePhase : int32_t
{
    Add = 0,
    Send = 1,
};

using HSCallback = std::function<void(const HSEvent&)>;

// Thrown by the owner's callback for a message payload it refuses (one that would expand past
// what the client allows): the connection reports it as an Error with this text and closes.
class PayloadRejected : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A framed TCP connection to one server with three threads of its own: one connects and reads
// frames, one writes queued frames, one hands events to the callback. Events reach the callback
// one at a time, in the order they were queued: a received message is handed over on the
// reading thread itself when nothing waits before it, otherwise it waits for the dispatch
// thread. Created once per role and reused across connects; Dispose (or destruction) ends the
// threads, and the object cannot connect again.
//
// Memory stays bounded whatever the peer sends: a frame announces at most
// ServerResponseSizeLimit bytes, a payload inflates to at most MaxInflatedSize, and while the
// payloads waiting for the callback hold MaxQueuedBytes or more, or MayReceive says no, no
// further frame is read (between frames only, so the stall rule of a frame never fires; the
// liveness check goes on).
class HSConnection
{
public:
    struct Options
    {
        // Bound on what one compressed payload may inflate to.
        std::size_t MaxInflatedSize = Settings::MaxInflatedSize;
        // How long one frame may wait for room in the socket before the connection is given up.
        double SendTimeoutSeconds = Settings::SendTimeoutSeconds;
        // Bound on the payload bytes received and not yet handed to the callback.
        std::size_t MaxQueuedBytes = Settings::MaxQueuedBytes;
        // Asked (on the reading thread) before each frame; false holds the reading back until it
        // says yes again: the owner's back-pressure. Null: always yes.
        std::function<bool()> MayReceive;
    };

    // The clock drives the stall, liveness and overflow rules; the system clock when null.
    HSConnection(PluginID defaultPluginId, HSCallback callback,
                 std::shared_ptr<Engine::IClock> clock = nullptr);
    HSConnection(PluginID defaultPluginId, HSCallback callback, std::shared_ptr<Engine::IClock> clock,
                 Options options);
    ~HSConnection();
    HSConnection(const HSConnection&) = delete;
    HSConnection& operator=(const HSConnection&) = delete;

    // Drops the previous connection (waiting for it to close) with its undelivered events and
    // unsent frames, then asks the connect thread to connect. False when disposed or when no
    // socket could be made. The keep-alive flag has no effect.
    bool Connect(const std::string& host, int32_t port, bool keepAlive = false);
    // Closes the connection; with wait, returns once the socket is closed and queues
    // Disconnected. Without wait the connect thread still closes the socket promptly.
    void Disconnect(bool wait, bool dispose);
    // Queues a frame; ignored when disposed or while disconnecting. A frame sent while connecting
    // waits for the socket; one sent with no connection made or coming is dropped.
    void Send(PluginID pluginId, std::vector<uint8_t> data, std::string dataString);
    // Disconnects, drops the messages not yet handed over (and stops reading), delivers the
    // connection events queued so far, and ends the three threads. Returns within about a tenth
    // of a second whatever is queued; a callback already running at that moment may finish
    // after it. May be called from the callback.
    void Dispose();

    PluginID DefaultPluginID() const;
    std::string Host() const;
    int32_t Port() const;
    // Frames received since the last connect.
    int32_t MessagesReceived() const;
    bool Connected() const;
    bool IsDisposed() const;
    int32_t Id() const;
    // Frames waiting to be written.
    std::size_t QueuedSends() const;

private:
    class Core;
    std::shared_ptr<Core> _core;
};
}  // namespace HSServer

#include "net/HSConnection.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>

#include "net/HSMessage.h"
#include "net/SendData.h"
#include "platform/core/Format.h"
#include "platform/core/ManualResetEvent.h"
#include "platform/core/StaticState.h"
#include "platform/engine/IClock.h"
#include "platform/engine/Log.h"
#include "platform/engine/SystemClock.h"
#include "platform/io/IByteStream.h"
#include "platform/io/SocketException.h"
#include "platform/io/TcpSocket.h"

namespace HSServer
{
namespace
{
std::atomic<int32_t> IdCounter{0};
STATIC_STATE_RESET(HSConnection, [] { IdCounter = 0; });

// An idle connection looks for data this often (the wait ends early when data arrives).
constexpr int32_t IdleWaitMilliseconds = 16;
// Between attempts on a frame that is still arriving.
constexpr int32_t PartialFrameWaitMilliseconds = 1;
// The connect thread idles in waits of this length.
constexpr std::chrono::milliseconds ConnectIdle{50};
constexpr double ConnectionCheckSeconds = 5;

constexpr std::string_view PingText = "usr.png";
constexpr std::size_t OverflowCount = 20;
constexpr int64_t OverflowWindowMilliseconds = 1000;

const char* PhaseName(MessagePhase phase)
{
    switch (phase)
    {
        case MessagePhase::Add:
            return "Add";
        case MessagePhase::Send:
            return "Send";
    }
    return "";
}

std::string SocketErrorText(const IO::SocketException& error)
{
    return Format("+{0};{1};{2}", error.ErrorName(), error.ErrorCode(), error.what());
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContainsPing(std::string_view text)
{
    if (text.size() < PingText.size())
        return false;
    for (std::size_t start = 0; start + PingText.size() <= text.size(); ++start)
    {
        std::size_t i = 0;
        while (i < PingText.size() && LowerAscii(text[start + i]) == PingText[i])
            ++i;
        if (i == PingText.size())
            return true;
    }
    return false;
}

// Header 6, options 0, the plugin id as sender and receiver, the big-endian length, the payload.
bool BuildFrame(PluginID pluginId, const std::vector<uint8_t>& payload, std::vector<uint8_t>& frame)
{
    if (payload.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) - 8)
        return false;
    const auto size = static_cast<uint32_t>(payload.size());
    frame.resize(8 + payload.size());
    frame[0] = Settings::HeaderMagic;
    frame[1] = 0;
    frame[2] = static_cast<uint8_t>(pluginId);
    frame[3] = static_cast<uint8_t>(pluginId);
    frame[4] = static_cast<uint8_t>(size >> 24);
    frame[5] = static_cast<uint8_t>(size >> 16);
    frame[6] = static_cast<uint8_t>(size >> 8);
    frame[7] = static_cast<uint8_t>(size);
    if (!payload.empty())
        std::memcpy(frame.data() + 8, payload.data(), payload.size());
    return true;
}

// A read found the connection gone.
struct LostConnection
{
};

HSEvent ConnectionEvent(HSEventType type, bool serverDisconnect = false)
{
    HSEvent event;
    event.Type = type;
    event.PluginID = -1;
    event.ServerDisconnect = serverDisconnect;
    return event;
}
}  // namespace

// What the reading thread keeps of the stream between frames: one receive call takes in as
// much as has arrived, and the frame reader takes its bytes from here.
class ReceiveBuffer final : public IO::IByteStream
{
public:
    ReceiveBuffer() : _bytes(Settings::ReceiveBufferSize) {}

    void Clear() { _begin = _end = 0; }
    int32_t Available() override { return static_cast<int32_t>(_end - _begin); }
    int32_t Read(uint8_t* buffer, int32_t count) override
    {
        const std::size_t take = std::min(static_cast<std::size_t>(std::max(count, 0)), _end - _begin);
        std::memcpy(buffer, _bytes.data() + _begin, take);
        _begin += take;
        return static_cast<int32_t>(take);
    }
    // One receive into the empty buffer: as TcpSocket::Receive.
    int32_t Fill(IO::TcpSocket& socket)
    {
        Clear();
        const int32_t got = socket.Receive(_bytes.data(), static_cast<int32_t>(_bytes.size()));
        if (got > 0)
            _end = static_cast<std::size_t>(got);
        return got;
    }

private:
    std::vector<uint8_t> _bytes;
    std::size_t _begin = 0;
    std::size_t _end = 0;
};

// A payload part this large goes from the socket straight into the frame.
constexpr std::size_t DirectReadSize = 4096;
// How long Dispose waits for the threads (and the connect thread's clean-up) before it leaves
// a thread that is still busy in the owner's callback to end by itself.
constexpr std::chrono::milliseconds DisposeWait{50};
// A reader held back by back-pressure looks again this often.
constexpr std::chrono::milliseconds RoomWait{2};

// Everything the threads share. The threads hold it alive, so the connection object may go away
// on any thread, its own included.
//
// Each Connect starts a session with a new number. Events, frames and close requests carry the
// session they belong to, so nothing of an earlier connection leaks into a later one: its events
// are dropped, its frames are not written to the new socket, and its error cannot close the new
// one.
class HSConnection::Core : public std::enable_shared_from_this<Core>
{
public:
    Core(PluginID defaultPluginId, HSCallback callback, std::shared_ptr<Engine::IClock> clock,
         Options options)
        : _defaultPluginId(defaultPluginId),
          _callback(std::move(callback)),
          _clock(clock ? std::move(clock) : std::make_shared<Engine::SystemClock>()),
          _options(std::move(options)),
          _connectionCheckTime(_clock->Seconds())
    {
    }

    void Start()
    {
        auto self = shared_from_this();
        std::lock_guard lock(_threadMutex);
        _connectThread = std::thread(
            [self]
            {
                self->ConnectThread();
                self->ThreadEnded(0);
            });
        _connectThreadId.store(_connectThread.get_id());
        _sendThread = std::thread(
            [self]
            {
                self->SendThread();
                self->ThreadEnded(1);
            });
        _dispatchThread = std::thread(
            [self]
            {
                self->DispatchThread();
                self->ThreadEnded(2);
            });
        _id = IdCounter.fetch_add(1);
    }

    bool Connect(const std::string& host, int32_t port);
    void Disconnect(bool wait, bool dispose);
    void Send(PluginID pluginId, std::vector<uint8_t> data, std::string dataString);
    void Dispose();
    void DetachIfOwnThread();

    PluginID DefaultPluginID() const { return _defaultPluginId; }
    std::string Host() const
    {
        std::lock_guard lock(_stateMutex);
        return _host;
    }
    int32_t Port() const
    {
        std::lock_guard lock(_stateMutex);
        return _port;
    }
    int32_t MessagesReceived() const { return _messagesReceived; }
    bool Connected() const { return _connected; }
    bool IsDisposed() const { return _isDisposed; }
    int32_t Id() const { return _id; }
    std::size_t QueuedSends() const
    {
        std::lock_guard lock(_sendMutex);
        return _sendQueue.size();
    }

private:
    struct Request
    {
        std::unique_ptr<IO::TcpSocket> socket;
        std::string host;
        int32_t port = 0;
        uint64_t session = 0;
    };

    struct QueuedSend
    {
        SendData data;
        uint64_t session;
    };

    struct QueuedEvent
    {
        HSEvent event;
        uint64_t session;
    };

    struct PhaseTimes
    {
        std::mutex mutex;
        std::deque<int64_t> times;
    };

    void ConnectThread();
    void SendThread();
    void DispatchThread();
    void ThreadEnded(std::size_t index);

    void RunSession(Request request);
    void CleanUp(std::shared_ptr<IO::TcpSocket>& socket, uint64_t session);
    bool ReceiveDataLoop(IO::TcpSocket& socket, uint64_t session);
    bool ReadData(IO::TcpSocket& socket, uint64_t session);
    bool CheckConnection(IO::TcpSocket& socket);
    // Between frames: whether the next one may be read now.
    bool MayReadFrame();
    void WaitForRoom();
    void WriteFrame(IO::TcpSocket& socket, const SendData& data, uint64_t session);
    void RecordPing(MessagePhase phase, uint64_t session);

    bool StopRequested(uint64_t session) const
    {
        return _isDisposed || _disconnecting || _closeRequested >= session || _session != session;
    }
    bool OnConnectThread() const { return std::this_thread::get_id() == _connectThreadId.load(); }
    void RequestClose(uint64_t session);
    // Queues Disconnected for the session unless one was queued for it already: a connection
    // that is lost while a Disconnect waits for it reports one, not two.
    void ReportDisconnected(uint64_t session, bool serverDisconnect);
    void QueueEvent(HSEvent event, uint64_t session);
    // A received message: handed to the callback on this thread when `here` and nothing waits
    // before it, else queued for the dispatch thread.
    void DeliverMessage(HSEvent event, uint64_t session, bool here);
    void Call(const HSEvent& event, uint64_t session);
    void ReportError(const std::string& text, uint64_t session);

    const PluginID _defaultPluginId;
    const HSCallback _callback;
    const std::shared_ptr<Engine::IClock> _clock;
    const Options _options;
    int32_t _id = 0;

    std::atomic<bool> _isDisposed{false};
    std::atomic<bool> _disconnecting{false};
    std::atomic<bool> _serverDisconnect{false};
    std::atomic<bool> _connected{false};
    std::atomic<int32_t> _messagesReceived{0};
    std::atomic<uint64_t> _session{0};
    std::atomic<uint64_t> _closeRequested{0};

    // The connect request and what the connect thread is doing.
    mutable std::mutex _stateMutex;
    std::condition_variable _stateChanged;
    bool _connect = false;
    Request _request;
    std::string _host;
    int32_t _port = 0;
    uint64_t _activeSession = 0;
    uint64_t _disconnectReported = 0;

    // The connected socket, for the send thread.
    std::mutex _streamMutex;
    std::shared_ptr<IO::TcpSocket> _stream;
    uint64_t _streamSession = 0;

    // Events for the callback. `_delivering` is set while a callback runs, on either thread.
    std::mutex _eventMutex;
    std::condition_variable _eventChanged;
    std::deque<QueuedEvent> _msgQueue;
    std::atomic<std::size_t> _queuedMessageBytes{0};
    uint64_t _eventFloor = 0;
    bool _delivering = false;
    bool _dispatchStop = false;

    // Frames to write, and the last session that is over (its frames go nowhere).
    mutable std::mutex _sendMutex;
    std::deque<QueuedSend> _sendQueue;
    uint64_t _endedSession = 0;
    ManualResetEvent _sendEvent;

    std::array<PhaseTimes, 2> _times;

    // Connect thread only.
    double _connectionCheckTime;
    ReceiveBuffer _receiveBuffer;

    std::mutex _threadMutex;
    std::thread _connectThread;
    std::thread _sendThread;
    std::thread _dispatchThread;
    std::atomic<std::thread::id> _connectThreadId{};
    std::mutex _endMutex;
    std::condition_variable _ended;
    std::array<bool, 3> _finished{};
};

bool HSConnection::Core::Connect(const std::string& host, int32_t port)
{
    if (_isDisposed)
    {
        Engine::Log::Error(
            "HSConnection.Connect: Cannot access a disposed object.\nObject name: 'HSConnection'.");
        return false;
    }
    Disconnect(true, false);

    std::unique_ptr<IO::TcpSocket> socket;
    try
    {
        socket = std::make_unique<IO::TcpSocket>(Settings::ReceiveBufferSize);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error(std::string("HSConnection.Connect: Failed to create TcpClient:\n") + error.what());
        return false;
    }

    {
        std::lock_guard lock(_stateMutex);
        const uint64_t session = _session + 1;
        {
            std::lock_guard events(_eventMutex);
            _msgQueue.clear();
            _queuedMessageBytes = 0;
            _eventFloor = session;
        }
        {
            // Under the send lock: a Send racing with this either lands before the clear or
            // carries the new session, so no frame of the old one reaches the new socket.
            std::lock_guard sends(_sendMutex);
            _sendQueue.clear();
            _session = session;
        }
        _host = host;
        _port = port;
        _messagesReceived = 0;
        _request = Request{std::move(socket), host, port, session};
        _connect = true;
    }
    _stateChanged.notify_all();
    return true;
}

void HSConnection::Core::Disconnect(bool wait, bool dispose)
{
    if (_disconnecting.exchange(true))
        return;
    const uint64_t target = _session;
    const bool wasConnected = _connected;
    // Whether or not we wait, the connect thread closes the socket: only it ever does.
    RequestClose(target);
    if (wasConnected && wait)
    {
        // From the callback on the connect thread the session ends once the callback returns;
        // waiting for it here would never end.
        if (!OnConnectThread())
        {
            std::unique_lock lock(_stateMutex);
            auto over = [&]
            {
                return _activeSession == 0 || _activeSession > target;
            };
            // A disposing connection does not wait on a callback busy with a large payload.
            if (_isDisposed)
                _stateChanged.wait_for(lock, DisposeWait, over);
            else
                _stateChanged.wait(lock, over);
        }
        ReportDisconnected(target, false);
    }
    if (dispose && !_isDisposed)
        Dispose();
    _disconnecting = false;
}

void HSConnection::Core::Send(PluginID pluginId, std::vector<uint8_t> data, std::string dataString)
{
    if (_isDisposed || _disconnecting)
        return;
    const bool ping = ContainsPing(dataString);
    uint64_t session = 0;
    bool live = false;
    {
        std::lock_guard lock(_sendMutex);
        session = _session;
        // With no connection made or coming, nothing would ever write the frame: drop it rather
        // than let the queue grow. It still counts for the overflow guard.
        live = session != 0 && _endedSession < session;
        if (live)
            _sendQueue.push_back(
                QueuedSend{SendData{pluginId, std::move(data), std::move(dataString)}, session});
    }
    if (ping)
        RecordPing(MessagePhase::Add, session);
    if (live)
        _sendEvent.Set();
}

void HSConnection::Core::Dispose()
{
    const auto start = std::chrono::steady_clock::now();
    // First: from here on no message reaches the callback and no frame is read.
    _isDisposed = true;
    _sendEvent.Set();
    {
        std::lock_guard lock(_stateMutex);
    }
    _stateChanged.notify_all();
    Disconnect(true, false);
    {
        std::lock_guard lock(_eventMutex);
        _dispatchStop = true;
    }
    _eventChanged.notify_all();

    std::lock_guard lock(_threadMutex);
    const auto self = std::this_thread::get_id();
    std::array<std::thread*, 3> threads = {&_connectThread, &_sendThread, &_dispatchThread};
    {
        std::unique_lock ended(_endMutex);
        _ended.wait_until(ended, start + DisposeWait,
                          [&]
                          {
                              for (std::size_t i = 0; i < threads.size(); ++i)
                              {
                                  if (threads[i]->joinable() && threads[i]->get_id() != self && !_finished[i])
                                      return false;
                              }
                              return true;
                          });
    }
    for (std::size_t i = 0; i < threads.size(); ++i)
    {
        std::thread& thread = *threads[i];
        if (!thread.joinable())
            continue;
        bool finished = false;
        {
            std::lock_guard ended(_endMutex);
            finished = _finished[i];
        }
        // A thread still busy in the callback ends by itself; it holds what it uses.
        if (thread.get_id() == self || !finished)
            thread.detach();
        else
            thread.join();
    }
}

void HSConnection::Core::ThreadEnded(std::size_t index)
{
    {
        std::lock_guard lock(_endMutex);
        _finished[index] = true;
    }
    _ended.notify_all();
}

void HSConnection::Core::DetachIfOwnThread()
{
    std::lock_guard lock(_threadMutex);
    const auto self = std::this_thread::get_id();
    for (std::thread* thread : {&_connectThread, &_sendThread, &_dispatchThread})
    {
        if (thread->joinable() && thread->get_id() == self)
            thread->detach();
    }
}

void HSConnection::Core::RequestClose(uint64_t session)
{
    uint64_t current = _closeRequested;
    while (current < session && !_closeRequested.compare_exchange_weak(current, session))
    {
    }
}

void HSConnection::Core::ReportDisconnected(uint64_t session, bool serverDisconnect)
{
    {
        std::lock_guard lock(_stateMutex);
        if (_disconnectReported >= session)
            return;
        _disconnectReported = session;
    }
    QueueEvent(ConnectionEvent(HSEventType::Disconnected, serverDisconnect), session);
}

void HSConnection::Core::QueueEvent(HSEvent event, uint64_t session)
{
    {
        std::lock_guard lock(_eventMutex);
        if (session < _eventFloor)
            return;
        _msgQueue.push_back(QueuedEvent{std::move(event), session});
    }
    _eventChanged.notify_all();
}

void HSConnection::Core::DeliverMessage(HSEvent event, uint64_t session, bool here)
{
    std::unique_lock lock(_eventMutex);
    if (session < _eventFloor || _isDisposed)
        return;
    if (here && _msgQueue.empty() && !_delivering)
    {
        // Nothing waits before it: no hand-off to the dispatch thread.
        _delivering = true;
        lock.unlock();
        Call(event, session);
        lock.lock();
        _delivering = false;
        const bool more = !_msgQueue.empty();
        lock.unlock();
        if (more)
            _eventChanged.notify_all();
        return;
    }
    _queuedMessageBytes += event.Message.size();
    _msgQueue.push_back(QueuedEvent{std::move(event), session});
    lock.unlock();
    _eventChanged.notify_all();
}

void HSConnection::Core::Call(const HSEvent& event, uint64_t session)
{
    // The owner's failure must not end the thread; the event is dropped.
    try
    {
        if (_callback)
            _callback(event);
    }
    catch (const PayloadRejected& error)
    {
        ReportError(error.what(), session);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error(std::string("HSConnection: event handler failed: ") + error.what());
    }
    catch (...)
    {
        Engine::Log::Error("HSConnection: event handler failed");
    }
}

void HSConnection::Core::ReportError(const std::string& text, uint64_t session)
{
    HSEvent event = ConnectionEvent(HSEventType::Error);
    event.ErrorText = text;
    QueueEvent(std::move(event), session);
    RequestClose(session);
}

void HSConnection::Core::ConnectThread()
{
    while (!_isDisposed)
    {
        Request request;
        {
            std::unique_lock lock(_stateMutex);
            _stateChanged.wait_for(lock, ConnectIdle, [&] { return _connect || _isDisposed; });
            if (_isDisposed)
                break;
            if (!_connect)
                continue;
            _connect = false;
            request = std::move(_request);
            _activeSession = request.session;
        }
        const uint64_t session = request.session;
        RunSession(std::move(request));
        {
            // Frames sent for this session from now on, or still queued, go nowhere.
            std::lock_guard lock(_sendMutex);
            _endedSession = session;
            std::erase_if(_sendQueue, [&](const QueuedSend& item) { return item.session <= session; });
        }
        {
            std::lock_guard lock(_stateMutex);
            _activeSession = 0;
        }
        _stateChanged.notify_all();
    }
}

void HSConnection::Core::RunSession(Request request)
{
    const uint64_t session = request.session;
    // Cancelled before it began.
    if (StopRequested(session))
        return;
    QueueEvent(ConnectionEvent(HSEventType::Connecting), session);

    std::shared_ptr<IO::TcpSocket> socket(std::move(request.socket));
    try
    {
        if (!socket->Connect(request.host, request.port, [&] { return StopRequested(session); }))
        {
            CleanUp(socket, session);
            return;
        }
    }
    catch (const IO::SocketException& error)
    {
        if (!StopRequested(session))
            ReportError(SocketErrorText(error), session);
        CleanUp(socket, session);
        return;
    }
    catch (const std::exception& error)
    {
        if (!StopRequested(session))
            ReportError(std::string("(ConnectThread) ") + error.what(), session);
        CleanUp(socket, session);
        return;
    }

    {
        std::lock_guard lock(_streamMutex);
        _stream = socket;
        _streamSession = session;
    }
    QueueEvent(ConnectionEvent(HSEventType::Connected), session);
    _connected = true;
    // Frames queued while connecting can go now.
    _sendEvent.Set();

    if (!ReceiveDataLoop(*socket, session))
    {
        // An owner that reacts to Disconnected by connecting again must not find us connected.
        _connected = false;
        ReportDisconnected(session, _serverDisconnect.exchange(false));
    }
    CleanUp(socket, session);
}

void HSConnection::Core::CleanUp(std::shared_ptr<IO::TcpSocket>& socket, uint64_t session)
{
    _connected = false;
    _serverDisconnect = false;
    {
        std::lock_guard lock(_streamMutex);
        if (_streamSession == session)
            _stream.reset();
    }
    // Wakes a write that is waiting for room; the send thread's reference closes it last.
    socket->Shutdown();
    socket.reset();
}

bool HSConnection::Core::ReceiveDataLoop(IO::TcpSocket& socket, uint64_t session)
{
    _receiveBuffer.Clear();
    while (!StopRequested(session))
    {
        try
        {
            if (!ReadData(socket, session))
                return false;
        }
        catch (const IO::SocketException& error)
        {
            // The error closes the session; the loop ends on its next look.
            ReportError(SocketErrorText(error), session);
        }
        catch (const std::exception& error)
        {
            ReportError(std::string("(ReceiveDataLoop) ") + error.what(), session);
            return true;
        }
    }
    return true;
}

bool HSConnection::Core::MayReadFrame()
{
    if (_queuedMessageBytes.load() >= _options.MaxQueuedBytes)
        return false;
    return !_options.MayReceive || _options.MayReceive();
}

void HSConnection::Core::WaitForRoom()
{
    std::unique_lock lock(_eventMutex);
    _eventChanged.wait_for(lock, RoomWait);
}

// Reads frames until the connection is lost (false) or closing is asked for (true). One receive
// takes in whatever has arrived; a large payload is read from the socket straight into its frame.
bool HSConnection::Core::ReadData(IO::TcpSocket& socket, uint64_t session)
{
    ReceiveBuffer& buffer = _receiveBuffer;
    std::optional<HSMessage> message;
    // The peer ended the stream; the liveness check (or the stall rule) reports it.
    bool ended = false;
    auto receive = [&](auto&& read) -> int32_t
    {
        // A failing read is a lost connection, as a failing liveness check is.
        try
        {
            return read();
        }
        catch (const IO::SocketException&)
        {
            _connected = false;
            throw LostConnection{};
        }
    };
    try
    {
        for (;;)
        {
            // A server found gone is a lost connection even when closing was asked for.
            if (!CheckConnection(socket))
                return false;
            if (StopRequested(session))
                return true;
            if (!message)
            {
                // Between frames: the only place where reading waits for room.
                if (!MayReadFrame())
                {
                    WaitForRoom();
                    continue;
                }
                if (buffer.Available() == 0)
                {
                    const int32_t got = ended ? 0 : receive([&] { return buffer.Fill(socket); });
                    if (got == 0)
                        ended = true;
                    if (got <= 0)
                    {
                        // At the end of the stream the socket stays readable: wait out the slice.
                        if (ended)
                            socket.WaitForData(IdleWaitMilliseconds);
                        else
                            socket.WaitReadable(IdleWaitMilliseconds);
                        continue;
                    }
                }
                message.emplace(*_clock, _options.MaxInflatedSize);
            }

            while (message->Read(buffer) && message->State != HSMessageState::Done)
            {
            }
            if (message->State != HSMessageState::Done && !message->IsError && buffer.Available() == 0)
            {
                const std::span<uint8_t> rest = message->Unfilled();
                int32_t got = 0;
                if (ended)
                    got = 0;
                else if (rest.size() >= DirectReadSize)
                    got = receive(
                        [&]
                        {
                            return socket.Receive(rest.data(),
                                                  static_cast<int32_t>(std::min<std::size_t>(
                                                      rest.size(), std::numeric_limits<int32_t>::max())));
                        });
                else
                    got = receive([&] { return buffer.Fill(socket); });
                if (got > 0)
                {
                    if (rest.size() >= DirectReadSize)
                        message->Filled(static_cast<std::size_t>(got));
                    if (message->State != HSMessageState::Done)
                        continue;
                }
                else
                {
                    if (got == 0)
                        ended = true;
                    if (ended)
                        socket.WaitForData(PartialFrameWaitMilliseconds);
                    else
                        socket.WaitReadable(PartialFrameWaitMilliseconds);
                    continue;
                }
            }
            if (message->State == HSMessageState::Done)
            {
                ++_messagesReceived;
                HSEvent event;
                event.Type = HSEventType::Message;
                event.PluginID = message->Receiver();
                event.Message = std::move(message->Data);
                message.reset();
                // A lone message is handed over here, saving a thread hand-off; in a burst the
                // dispatch thread takes it while this one goes on reading.
                bool more = buffer.Available() > 0;
                if (!more && !ended)
                {
                    const int32_t got = receive([&] { return buffer.Fill(socket); });
                    ended = got == 0;
                    more = got > 0;
                }
                DeliverMessage(std::move(event), session, !more);
                continue;
            }
            if (message->IsError)
                return false;
        }
    }
    catch (const LostConnection&)
    {
        return false;
    }
}

bool HSConnection::Core::CheckConnection(IO::TcpSocket& socket)
{
    const double now = _clock->Seconds();
    if (now - _connectionCheckTime < ConnectionCheckSeconds)
        return _connected;
    _connectionCheckTime = now;
    try
    {
        if (!socket.IsConnected())
            _connected = false;
        else if (!socket.PollReadable())
            _connected = true;
        else if (socket.PeekByte() == 0)
        {
            _connected = false;
            _serverDisconnect = true;
        }
        else
            _connected = true;
    }
    catch (const std::exception&)
    {
        _connected = false;
    }
    return _connected;
}

void HSConnection::Core::SendThread()
{
    for (;;)
    {
        // Reset before looking, so that a Set made while looking is not lost; Dispose marks
        // the connection disposed before it sets the event.
        _sendEvent.Reset();
        if (_isDisposed)
            break;
        std::shared_ptr<IO::TcpSocket> stream;
        uint64_t streamSession = 0;
        {
            std::lock_guard lock(_streamMutex);
            stream = _stream;
            streamSession = _streamSession;
        }
        std::optional<QueuedSend> item;
        if (!_disconnecting && stream)
        {
            std::lock_guard lock(_sendMutex);
            while (!_sendQueue.empty() && _sendQueue.front().session < streamSession)
                _sendQueue.pop_front();
            // Frames of a newer session wait for its socket.
            if (!_sendQueue.empty() && _sendQueue.front().session == streamSession)
            {
                item = std::move(_sendQueue.front());
                _sendQueue.pop_front();
            }
        }
        if (item)
        {
            WriteFrame(*stream, item->data, streamSession);
            if (ContainsPing(item->data.DataString))
                RecordPing(MessagePhase::Send, streamSession);
            continue;
        }
        _sendEvent.Wait();
    }
}

void HSConnection::Core::DispatchThread()
{
    for (;;)
    {
        std::unique_lock lock(_eventMutex);
        _eventChanged.wait(
            lock,
            [&] { return (!_msgQueue.empty() && !_delivering) || (_dispatchStop && _msgQueue.empty()); });
        if (_msgQueue.empty())
            break;
        QueuedEvent item = std::move(_msgQueue.front());
        _msgQueue.pop_front();
        if (item.event.Type == HSEventType::Message)
        {
            // The owner's back-pressure holds here too: what a payload expands into is bounded
            // by the owner, and its bytes stay counted here until it is handed over.
            while (!_isDisposed && !_dispatchStop && item.session >= _eventFloor && _options.MayReceive &&
                   !_options.MayReceive())
                _eventChanged.wait_for(lock, RoomWait);
            _queuedMessageBytes -= item.event.Message.size();
            // A disposed connection drops its messages unparsed; its connection events still go.
            if (_isDisposed || item.session < _eventFloor)
                continue;
        }
        _delivering = true;
        lock.unlock();
        Call(item.event, item.session);
        lock.lock();
        _delivering = false;
        lock.unlock();
        // The reader may be waiting for room.
        _eventChanged.notify_all();
    }
}

void HSConnection::Core::WriteFrame(IO::TcpSocket& socket, const SendData& data, uint64_t session)
{
    if (_disconnecting)
        return;
    std::vector<uint8_t> frame;
    if (!BuildFrame(data.PluginID, data.Data, frame))
        return;
    const double start = _clock->Seconds();
    const bool written = socket.Write(
        frame.data(), frame.size(),
        [&] { return StopRequested(session) || _clock->Seconds() - start > _options.SendTimeoutSeconds; });
    // A frame cut short leaves the stream out of step: give the connection up, and the
    // liveness check reports it lost.
    if (!written)
        socket.Shutdown();
}

void HSConnection::Core::RecordPing(MessagePhase phase, uint64_t session)
{
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(_clock->UtcNow().time_since_epoch()).count();
    PhaseTimes& phaseTimes = _times[static_cast<std::size_t>(phase)];
    std::size_t count = 0;
    {
        std::lock_guard lock(phaseTimes.mutex);
        phaseTimes.times.push_back(now);
        while (!phaseTimes.times.empty() && phaseTimes.times.front() <= now - OverflowWindowMilliseconds)
            phaseTimes.times.pop_front();
        count = phaseTimes.times.size();
        if (count < OverflowCount)
            return;
        phaseTimes.times.clear();
    }
    const std::string text = Format("Discover messages overflow in phase {2}: {0} messages for {1} seconds",
                                    static_cast<int32_t>(count), 1.0f, PhaseName(phase));
    ReportError(text, session);
}

HSConnection::HSConnection(PluginID defaultPluginId, HSCallback callback,
                           std::shared_ptr<Engine::IClock> clock)
    : HSConnection(defaultPluginId, std::move(callback), std::move(clock), Options{})
{
}

HSConnection::HSConnection(PluginID defaultPluginId, HSCallback callback,
                           std::shared_ptr<Engine::IClock> clock, Options options)
    : _core(std::make_shared<Core>(defaultPluginId, std::move(callback), std::move(clock), options))
{
    _core->Start();
}

HSConnection::~HSConnection()
{
    _core->Dispose();
    _core->DetachIfOwnThread();
}

bool HSConnection::Connect(const std::string& host, int32_t port, bool keepAlive)
{
    (void)keepAlive;
    return _core->Connect(host, port);
}

void HSConnection::Disconnect(bool wait, bool dispose)
{
    _core->Disconnect(wait, dispose);
}

void HSConnection::Send(PluginID pluginId, std::vector<uint8_t> data, std::string dataString)
{
    _core->Send(pluginId, std::move(data), std::move(dataString));
}

void HSConnection::Dispose()
{
    _core->Dispose();
}

PluginID HSConnection::DefaultPluginID() const
{
    return _core->DefaultPluginID();
}
std::string HSConnection::Host() const
{
    return _core->Host();
}
int32_t HSConnection::Port() const
{
    return _core->Port();
}
int32_t HSConnection::MessagesReceived() const
{
    return _core->MessagesReceived();
}
bool HSConnection::Connected() const
{
    return _core->Connected();
}
bool HSConnection::IsDisposed() const
{
    return _core->IsDisposed();
}
int32_t HSConnection::Id() const
{
    return _core->Id();
}
std::size_t HSConnection::QueuedSends() const
{
    return _core->QueuedSends();
}
}  // namespace HSServer

#include "net/HSConnection.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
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

HSEvent ConnectionEvent(HSEventType type, bool serverDisconnect = false)
{
    HSEvent event;
    event.Type = type;
    event.PluginID = -1;
    event.ServerDisconnect = serverDisconnect;
    return event;
}
}  // namespace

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
          _options(options),
          _connectionCheckTime(_clock->Seconds())
    {
    }

    void Start()
    {
        auto self = shared_from_this();
        std::lock_guard lock(_threadMutex);
        _connectThread = std::thread([self] { self->ConnectThread(); });
        _sendThread = std::thread([self] { self->SendThread(); });
        _dispatchThread = std::thread([self] { self->DispatchThread(); });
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

    struct PhaseTimes
    {
        std::mutex mutex;
        std::deque<int64_t> times;
    };

    void ConnectThread();
    void SendThread();
    void DispatchThread();

    void RunSession(Request request);
    void CleanUp(std::shared_ptr<IO::TcpSocket>& socket, uint64_t session);
    bool ReceiveDataLoop(IO::TcpSocket& socket, uint64_t session);
    bool ReadData(IO::TcpSocket& socket, uint64_t session);
    bool CheckConnection(IO::TcpSocket& socket);
    void WriteFrame(IO::TcpSocket& socket, const SendData& data, uint64_t session);
    void RecordPing(MessagePhase phase, uint64_t session);

    bool StopRequested(uint64_t session) const
    {
        return _isDisposed || _disconnecting || _closeRequested >= session || _session != session;
    }
    void RequestClose(uint64_t session);
    void QueueEvent(HSEvent event, uint64_t session);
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
    std::atomic<bool> _dispatchStop{false};
    std::atomic<int32_t> _messagesReceived{0};
    std::atomic<uint64_t> _session{0};
    std::atomic<uint64_t> _closeRequested{0};
    // The last session whose connect thread work is over.
    std::atomic<uint64_t> _endedSession{0};

    // The connect request and what the connect thread is doing.
    mutable std::mutex _stateMutex;
    std::condition_variable _stateChanged;
    bool _connect = false;
    Request _request;
    std::string _host;
    int32_t _port = 0;
    uint64_t _activeSession = 0;
    uint64_t _lostSession = 0;

    // The connected socket, for the send thread.
    std::mutex _streamMutex;
    std::shared_ptr<IO::TcpSocket> _stream;
    uint64_t _streamSession = 0;

    std::mutex _eventMutex;
    std::deque<HSEvent> _msgQueue;
    uint64_t _eventFloor = 0;
    ManualResetEvent _msgEvent;

    std::mutex _sendMutex;
    std::deque<QueuedSend> _sendQueue;
    ManualResetEvent _sendEvent;

    std::array<PhaseTimes, 2> _times;

    // Connect thread only.
    double _connectionCheckTime;

    std::mutex _threadMutex;
    std::thread _connectThread;
    std::thread _sendThread;
    std::thread _dispatchThread;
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
            _eventFloor = session;
        }
        {
            std::lock_guard sends(_sendMutex);
            _sendQueue.clear();
        }
        _host = host;
        _port = port;
        _messagesReceived = 0;
        _request = Request{std::move(socket), host, port, session};
        _session = session;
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
        bool lost = false;
        {
            std::unique_lock lock(_stateMutex);
            _stateChanged.wait(lock, [&] { return _activeSession == 0 || _activeSession > target; });
            lost = _lostSession == target;
        }
        // A connection that ended by itself has already reported Disconnected.
        if (!lost)
            QueueEvent(ConnectionEvent(HSEventType::Disconnected), target);
    }
    if (dispose && !_isDisposed)
        Dispose();
    _disconnecting = false;
}

void HSConnection::Core::Send(PluginID pluginId, std::vector<uint8_t> data, std::string dataString)
{
    if (_isDisposed || _disconnecting)
        return;
    const uint64_t session = _session;
    const bool ping = ContainsPing(dataString);
    // With no connection made or coming, nothing would ever write the frame: drop it rather than
    // let the queue grow. It still counts for the overflow guard.
    const bool live = session != 0 && _endedSession < session;
    if (live)
    {
        std::lock_guard lock(_sendMutex);
        _sendQueue.push_back(QueuedSend{SendData{pluginId, std::move(data), std::move(dataString)}, session});
    }
    if (ping)
        RecordPing(MessagePhase::Add, session);
    if (live)
        _sendEvent.Set();
}

void HSConnection::Core::Dispose()
{
    _isDisposed = true;
    _sendEvent.Set();
    {
        std::lock_guard lock(_stateMutex);
    }
    _stateChanged.notify_all();
    Disconnect(true, false);
    _dispatchStop = true;
    _msgEvent.Set();

    std::lock_guard lock(_threadMutex);
    const auto self = std::this_thread::get_id();
    for (std::thread* thread : {&_connectThread, &_sendThread, &_dispatchThread})
    {
        if (thread->joinable() && thread->get_id() != self)
            thread->join();
    }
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

void HSConnection::Core::QueueEvent(HSEvent event, uint64_t session)
{
    {
        std::lock_guard lock(_eventMutex);
        if (session < _eventFloor)
            return;
        _msgQueue.push_back(std::move(event));
    }
    _msgEvent.Set();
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
        _endedSession = session;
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
        const bool serverDisconnect = _serverDisconnect.exchange(false);
        {
            std::lock_guard lock(_stateMutex);
            _lostSession = session;
        }
        QueueEvent(ConnectionEvent(HSEventType::Disconnected, serverDisconnect), session);
    }
    CleanUp(socket, session);
}

void HSConnection::Core::CleanUp(std::shared_ptr<IO::TcpSocket>& socket, uint64_t session)
{
    _connected = false;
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

bool HSConnection::Core::ReadData(IO::TcpSocket& socket, uint64_t session)
{
    while (CheckConnection(socket))
    {
        if (StopRequested(session))
            return true;
        if (socket.Available() <= 0)
        {
            socket.WaitForData(IdleWaitMilliseconds);
            continue;
        }
        HSMessage message(*_clock, _options.MaxInflatedSize);
        for (;;)
        {
            if (StopRequested(session))
                return true;
            if (!CheckConnection(socket))
                return false;
            while (message.Read(socket) && message.State != HSMessageState::Done)
            {
            }
            if (message.State == HSMessageState::Done)
                break;
            if (message.IsError)
                return false;
            socket.WaitForData(PartialFrameWaitMilliseconds);
        }
        ++_messagesReceived;
        HSEvent event;
        event.Type = HSEventType::Message;
        event.PluginID = message.Receiver();
        event.Message = std::move(message.Data);
        QueueEvent(std::move(event), session);
        if (StopRequested(session))
            return true;
    }
    return false;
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
        _msgEvent.Reset();
        std::optional<HSEvent> event;
        {
            std::lock_guard lock(_eventMutex);
            if (!_msgQueue.empty())
            {
                event = std::move(_msgQueue.front());
                _msgQueue.pop_front();
            }
        }
        if (event)
        {
            // The owner's failure must not end the thread; the event is dropped.
            try
            {
                if (_callback)
                    _callback(*event);
            }
            catch (const std::exception& error)
            {
                Engine::Log::Error(std::string("HSConnection: event handler failed: ") + error.what());
            }
            catch (...)
            {
                Engine::Log::Error("HSConnection: event handler failed");
            }
            continue;
        }
        if (_dispatchStop)
            break;
        _msgEvent.Wait();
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
}  // namespace HSServer

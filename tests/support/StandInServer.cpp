#include "support/StandInServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>

#include "platform/io/Zlib.h"

namespace TestSupport
{
namespace
{
constexpr int SliceMilliseconds = 20;
constexpr std::chrono::seconds WriteTimeout{5};
// The client never sends more than this in one frame.
constexpr int32_t MaxFrameSize = 64 * 1024 * 1024;

std::string CommandOf(const std::vector<uint8_t>& payload)
{
    // The first "e" key with a text value; the client writes both quote styles ({"e":"usr.atn"},
    // {'e':'usr.png'}).
    const std::string text(payload.begin(), payload.end());
    for (std::size_t at = 0; at + 3 <= text.size(); ++at)
    {
        const char quote = text[at];
        if ((quote != '"' && quote != '\'') || text[at + 1] != 'e' || text[at + 2] != quote)
            continue;
        std::size_t i = at + 3;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size() || text[i] != ':')
            continue;
        ++i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
            continue;
        const std::size_t end = text.find(text[i], i + 1);
        if (end == std::string::npos)
            return {};
        return text.substr(i + 1, end - i - 1);
    }
    return {};
}

void SetNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

void AbortSocket(int fd)
{
    linger option{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &option, sizeof option);
    ::close(fd);
}
}  // namespace

StandInServer::Action StandInServer::Action::Reply(std::string text, bool compressed, uint8_t pluginId)
{
    Action action;
    action.Type = Kind::Send;
    action.Text = std::move(text);
    action.Compressed = compressed;
    action.PluginId = pluginId;
    return action;
}

StandInServer::Action StandInServer::Action::Wait(int32_t milliseconds)
{
    Action action;
    action.Type = Kind::Delay;
    action.Milliseconds = milliseconds;
    return action;
}

StandInServer::Action StandInServer::Action::Drop()
{
    Action action;
    action.Type = Kind::Drop;
    return action;
}

StandInServer::Action StandInServer::Action::Abort()
{
    Action action;
    action.Type = Kind::Reset;
    return action;
}

StandInServer::StandInServer() : StandInServer(Options{}) {}

StandInServer::StandInServer(Options options) : _options(options)
{
    _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_listenFd < 0)
        throw std::runtime_error("StandInServer: socket failed");
    const int reuse = 1;
    ::setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (_options.ReceiveBufferSize > 0)
    {
        const int size = _options.ReceiveBufferSize;
        ::setsockopt(_listenFd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(_options.Port);
    if (::bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listenFd, 16) != 0)
    {
        ::close(_listenFd);
        throw std::runtime_error("StandInServer: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    SetNonBlocking(_listenFd);
    _acceptThread = std::thread([this] { AcceptLoop(); });
}

StandInServer::~StandInServer()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    if (_acceptThread.joinable())
        _acceptThread.join();
    std::vector<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard lock(_mutex);
        connections = _connections;
    }
    for (const auto& connection : connections)
    {
        if (connection->thread.joinable())
            connection->thread.join();
    }
    ::close(_listenFd);
}

void StandInServer::On(const std::string& command, std::vector<Action> actions)
{
    std::lock_guard lock(_mutex);
    _script[command] = std::move(actions);
}

std::vector<StandInServer::Frame> StandInServer::Frames() const
{
    std::lock_guard lock(_mutex);
    return _frames;
}

std::size_t StandInServer::FrameCount() const
{
    std::lock_guard lock(_mutex);
    return _frames.size();
}

int32_t StandInServer::ConnectionCount() const
{
    std::lock_guard lock(_mutex);
    return static_cast<int32_t>(_connections.size());
}

int32_t StandInServer::BadFrames() const
{
    std::lock_guard lock(_mutex);
    return _badFrames;
}

bool StandInServer::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _frames.size() >= count; });
}

bool StandInServer::WaitForConnections(int32_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout,
                             [&] { return static_cast<int32_t>(_connections.size()) >= count; });
}

bool StandInServer::WaitForClientClosed(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout,
                             [&] { return !_connections.empty() && _connections.back()->clientClosed; });
}

std::shared_ptr<StandInServer::Connection> StandInServer::Newest() const
{
    std::lock_guard lock(_mutex);
    return _connections.empty() ? nullptr : _connections.back();
}

bool StandInServer::SendRaw(const std::vector<uint8_t>& bytes)
{
    auto connection = Newest();
    return connection && Write(*connection, bytes);
}

bool StandInServer::SendFrame(const std::string& text, bool compressed, uint8_t pluginId)
{
    return SendRaw(EncodeFrame(std::vector<uint8_t>(text.begin(), text.end()), compressed, pluginId));
}

void StandInServer::StopReading()
{
    if (auto connection = Newest())
    {
        std::lock_guard lock(_mutex);
        connection->reading = false;
    }
}

void StandInServer::ResumeReading()
{
    if (auto connection = Newest())
    {
        std::lock_guard lock(_mutex);
        connection->reading = true;
    }
}

void StandInServer::Close()
{
    auto connection = Newest();
    if (!connection)
        return;
    {
        std::lock_guard lock(_mutex);
        connection->closed = true;
    }
    std::lock_guard lock(connection->writeMutex);
    if (connection->fd >= 0)
        ::shutdown(connection->fd, SHUT_RDWR);
}

void StandInServer::Reset()
{
    auto connection = Newest();
    if (!connection)
        return;
    std::unique_lock lock(_mutex);
    connection->resetRequested = true;
    // The reading thread owns the descriptor; it aborts the socket on its next look.
    _changed.wait_for(lock, std::chrono::seconds(5), [&] { return connection->fd < 0 || _stopping; });
}

std::vector<uint8_t> StandInServer::EncodeFrame(const std::vector<uint8_t>& payload, bool compressed,
                                                uint8_t pluginId)
{
    std::vector<uint8_t> body;
    if (compressed)
    {
        const std::vector<uint8_t> stream = IO::Zlib::Deflate(payload.data(), payload.size());
        const auto length = static_cast<uint32_t>(payload.size());
        body.resize(4 + stream.size());
        body[0] = static_cast<uint8_t>(length >> 24);
        body[1] = static_cast<uint8_t>(length >> 16);
        body[2] = static_cast<uint8_t>(length >> 8);
        body[3] = static_cast<uint8_t>(length);
        std::copy(stream.begin(), stream.end(), body.begin() + 4);
    }
    else
    {
        body = payload;
    }
    const auto size = static_cast<uint32_t>(body.size());
    std::vector<uint8_t> frame(8 + body.size());
    frame[0] = 6;
    frame[1] = static_cast<uint8_t>(compressed ? 1 : 0);
    frame[2] = pluginId;
    frame[3] = pluginId;
    frame[4] = static_cast<uint8_t>(size >> 24);
    frame[5] = static_cast<uint8_t>(size >> 16);
    frame[6] = static_cast<uint8_t>(size >> 8);
    frame[7] = static_cast<uint8_t>(size);
    std::copy(body.begin(), body.end(), frame.begin() + 8);
    return frame;
}

void StandInServer::AcceptLoop()
{
    for (;;)
    {
        {
            std::lock_guard lock(_mutex);
            if (_stopping)
                return;
        }
        pollfd item{_listenFd, POLLIN, 0};
        if (::poll(&item, 1, SliceMilliseconds) <= 0)
            continue;
        const int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int noDelay = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        {
            std::lock_guard lock(_mutex);
            connection->index = static_cast<int32_t>(_connections.size());
            _connections.push_back(connection);
            connection->thread = std::thread([this, connection] { ReadLoop(connection); });
        }
        _changed.notify_all();
    }
}

void StandInServer::ReadLoop(std::shared_ptr<Connection> connection)
{
    std::vector<uint8_t> buffer;
    uint8_t chunk[65536];
    bool reset = false;
    bool clientClosed = false;
    for (;;)
    {
        bool reading = true;
        {
            std::lock_guard lock(_mutex);
            if (_stopping)
                break;
            if (connection->resetRequested)
            {
                reset = true;
                break;
            }
            reading = connection->reading;
        }
        pollfd item{connection->fd, static_cast<short>(reading ? POLLIN : 0), 0};
        ::poll(&item, 1, SliceMilliseconds);
        if (!reading || item.revents == 0)
            continue;
        const ssize_t received = ::recv(connection->fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (received > 0)
        {
            buffer.insert(buffer.end(), chunk, chunk + received);
            if (!TakeFrames(*connection, buffer))
                break;
            std::lock_guard lock(_mutex);
            if (connection->resetRequested)
            {
                reset = true;
                break;
            }
            continue;
        }
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        clientClosed = true;
        break;
    }
    {
        std::lock_guard lock(connection->writeMutex);
        if (reset)
            AbortSocket(connection->fd);
        else
            ::close(connection->fd);
        {
            std::lock_guard state(_mutex);
            connection->fd = -1;
            connection->closed = true;
            if (clientClosed)
                connection->clientClosed = true;
        }
    }
    _changed.notify_all();
}

bool StandInServer::TakeFrames(Connection& connection, std::vector<uint8_t>& buffer)
{
    std::size_t offset = 0;
    bool keepReading = true;
    while (keepReading && buffer.size() - offset >= 8)
    {
        const uint8_t* at = buffer.data() + offset;
        const int32_t size =
            static_cast<int32_t>(static_cast<uint32_t>(at[4]) << 24 | static_cast<uint32_t>(at[5]) << 16 |
                                 static_cast<uint32_t>(at[6]) << 8 | static_cast<uint32_t>(at[7]));
        if (at[0] != 6 || size <= 0 || size > MaxFrameSize)
        {
            std::lock_guard lock(_mutex);
            ++_badFrames;
            return false;
        }
        if (buffer.size() - offset < 8 + static_cast<std::size_t>(size))
            break;
        Frame frame;
        frame.Connection = connection.index;
        frame.Header = at[0];
        frame.Options = at[1];
        frame.Sender = at[2];
        frame.Receiver = at[3];
        frame.Size = size;
        frame.Raw.assign(at, at + 8 + size);
        frame.Payload.assign(at + 8, at + 8 + size);
        if ((frame.Options & 1) != 0)
        {
            try
            {
                if (size <= 4)
                    throw IO::ZlibException("too short");
                frame.Payload = IO::Zlib::Inflate(at + 12, static_cast<std::size_t>(size) - 4, MaxFrameSize);
            }
            catch (const IO::ZlibException&)
            {
                frame.InflateFailed = true;
            }
        }
        frame.Command = CommandOf(frame.Payload);
        const std::string command = frame.Command;
        {
            std::lock_guard lock(_mutex);
            _frames.push_back(std::move(frame));
        }
        _changed.notify_all();
        offset += 8 + static_cast<std::size_t>(size);
        if (!command.empty())
            RunScript(connection, command);
        std::lock_guard lock(_mutex);
        keepReading = !connection.closed && !connection.resetRequested;
    }
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(offset));
    return keepReading;
}

void StandInServer::RunScript(Connection& connection, const std::string& command)
{
    std::vector<Action> actions;
    {
        std::lock_guard lock(_mutex);
        const auto found = _script.find(command);
        if (found == _script.end())
            return;
        actions = found->second;
    }
    for (const Action& action : actions)
    {
        switch (action.Type)
        {
            case Action::Kind::Send:
                Write(connection, EncodeFrame(std::vector<uint8_t>(action.Text.begin(), action.Text.end()),
                                              action.Compressed, action.PluginId));
                break;
            case Action::Kind::Delay:
                if (!Pause(std::chrono::milliseconds(action.Milliseconds)))
                    return;
                break;
            case Action::Kind::Drop:
            {
                {
                    std::lock_guard lock(_mutex);
                    connection.closed = true;
                }
                std::lock_guard lock(connection.writeMutex);
                ::shutdown(connection.fd, SHUT_RDWR);
                return;
            }
            case Action::Kind::Reset:
            {
                std::lock_guard lock(_mutex);
                connection.resetRequested = true;
                return;
            }
        }
    }
}

bool StandInServer::Pause(std::chrono::milliseconds time)
{
    std::unique_lock lock(_mutex);
    return !_changed.wait_for(lock, time, [&] { return _stopping; });
}

bool StandInServer::Write(Connection& connection, const std::vector<uint8_t>& bytes)
{
    std::lock_guard lock(connection.writeMutex);
    const auto until = std::chrono::steady_clock::now() + WriteTimeout;
    std::size_t written = 0;
    while (written < bytes.size())
    {
        if (connection.fd < 0)
            return false;
        const ssize_t sent = ::send(connection.fd, bytes.data() + written, bytes.size() - written,
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0)
        {
            written += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() > until)
            return false;
        pollfd item{connection.fd, POLLOUT, 0};
        ::poll(&item, 1, SliceMilliseconds);
    }
    return true;
}
}  // namespace TestSupport

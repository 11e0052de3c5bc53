#include "support/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace TestSupport
{
namespace
{
constexpr int SliceMilliseconds = 20;
constexpr std::chrono::seconds ReadTimeout{5};
constexpr std::chrono::seconds DrainTimeout{1};

bool EqualsIgnoreCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

std::string Trim(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

const char* ReasonOf(int32_t status)
{
    switch (status)
    {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size())
    {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

HttpTestServer::Response HttpTestServer::Response::Text(std::string body, int32_t status)
{
    Response response;
    response.Status = status;
    response.Body = std::move(body);
    response.Headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    return response;
}

HttpTestServer::Response HttpTestServer::Response::Bytes(const std::vector<uint8_t>& body,
                                                         std::string contentType, int32_t status)
{
    Response response;
    response.Status = status;
    response.Body.assign(body.begin(), body.end());
    response.Headers.emplace_back("Content-Type", std::move(contentType));
    return response;
}

HttpTestServer::Response HttpTestServer::Response::Redirect(std::string location, int32_t status)
{
    Response response;
    response.Status = status;
    response.Headers.emplace_back("Location", std::move(location));
    return response;
}

std::string HttpTestServer::Request::Header(const std::string& name) const
{
    for (const auto& [key, value] : Headers)
    {
        if (EqualsIgnoreCase(key, name))
            return value;
    }
    return {};
}

HttpTestServer::HttpTestServer() : HttpTestServer(Options{}) {}

HttpTestServer::HttpTestServer(Options options) : _options(options)
{
    _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (_listenFd < 0)
        throw std::runtime_error("HttpTestServer: socket failed");
    const int reuse = 1;
    ::setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(_options.Port);
    if (::bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listenFd, 16) != 0)
    {
        ::close(_listenFd);
        throw std::runtime_error("HttpTestServer: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    _acceptThread = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer()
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

std::string HttpTestServer::Url(const std::string& path) const
{
    return std::string("http://") + Host + ":" + std::to_string(_port) + path;
}

void HttpTestServer::Route(const std::string& path, Response response)
{
    std::lock_guard lock(_mutex);
    _routes[path] = std::move(response);
}

std::vector<HttpTestServer::Request> HttpTestServer::Requests() const
{
    std::lock_guard lock(_mutex);
    return _requests;
}

std::size_t HttpTestServer::RequestCount() const
{
    std::lock_guard lock(_mutex);
    return _requests.size();
}

std::size_t HttpTestServer::RequestCount(const std::string& path) const
{
    std::lock_guard lock(_mutex);
    return static_cast<std::size_t>(
        std::count_if(_requests.begin(), _requests.end(), [&](const Request& r) { return r.Path == path; }));
}

bool HttpTestServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _requests.size() >= count; });
}

void HttpTestServer::Release()
{
    {
        std::lock_guard lock(_mutex);
        ++_releases;
    }
    _changed.notify_all();
}

bool HttpTestServer::Push(const std::string& bytes)
{
    {
        std::lock_guard lock(_mutex);
        if (_openStreams == 0)
            return false;
        _streamQueue.push_back(bytes);
    }
    _changed.notify_all();
    return true;
}

void HttpTestServer::EndStream()
{
    {
        std::lock_guard lock(_mutex);
        ++_streamEnds;
    }
    _changed.notify_all();
}

bool HttpTestServer::WaitForStream(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _openStreams > 0; });
}

int32_t HttpTestServer::ClientClosedCount() const
{
    std::lock_guard lock(_mutex);
    return _clientClosed;
}

bool HttpTestServer::WaitForClientClosed(int32_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _clientClosed >= count; });
}

bool HttpTestServer::Stopping() const
{
    std::lock_guard lock(_mutex);
    return _stopping;
}

void HttpTestServer::AcceptLoop()
{
    while (!Stopping())
    {
        pollfd item{_listenFd, POLLIN, 0};
        if (::poll(&item, 1, SliceMilliseconds) <= 0)
            continue;
        const int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int noDelay = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        timeval sendTimeout{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
        std::lock_guard lock(_mutex);
        if (static_cast<int32_t>(_connections.size()) >= _options.MaxConnections)
        {
            ::close(fd);
            continue;
        }
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        _connections.push_back(connection);
        connection->thread = std::thread([this, fd] { Serve(fd); });
    }
}

bool HttpTestServer::ReadRequest(int fd, Request& request)
{
    std::string buffer;
    const auto deadline = std::chrono::steady_clock::now() + ReadTimeout;
    std::size_t headEnd = std::string::npos;
    std::size_t contentLength = 0;
    char chunk[16384];
    for (;;)
    {
        if (headEnd == std::string::npos)
        {
            headEnd = buffer.find("\r\n\r\n");
            if (headEnd != std::string::npos)
            {
                std::size_t lineStart = 0;
                std::size_t lineEnd = buffer.find("\r\n");
                const std::string requestLine = buffer.substr(0, lineEnd);
                const auto firstSpace = requestLine.find(' ');
                const auto secondSpace = requestLine.find(' ', firstSpace + 1);
                if (firstSpace == std::string::npos || secondSpace == std::string::npos)
                    return false;
                request.Method = requestLine.substr(0, firstSpace);
                request.Target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
                const auto question = request.Target.find('?');
                request.Path = request.Target.substr(0, question);
                if (question != std::string::npos)
                    request.Query = request.Target.substr(question + 1);
                lineStart = lineEnd + 2;
                while (lineStart < headEnd)
                {
                    lineEnd = buffer.find("\r\n", lineStart);
                    const std::string line = buffer.substr(lineStart, lineEnd - lineStart);
                    lineStart = lineEnd + 2;
                    const auto colon = line.find(':');
                    if (colon == std::string::npos)
                        continue;
                    request.Headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
                }
                const std::string length = request.Header("Content-Length");
                if (!length.empty())
                {
                    try
                    {
                        contentLength = static_cast<std::size_t>(std::stoull(length));
                    }
                    catch (...)
                    {
                        return false;
                    }
                }
                if (headEnd + 4 + contentLength > _options.MaxRequestBytes)
                    return false;
            }
        }
        if (headEnd != std::string::npos && buffer.size() >= headEnd + 4 + contentLength)
        {
            request.Body = buffer.substr(headEnd + 4, contentLength);
            return true;
        }
        if (buffer.size() > _options.MaxRequestBytes || std::chrono::steady_clock::now() > deadline ||
            Stopping())
            return false;
        pollfd item{fd, POLLIN, 0};
        if (::poll(&item, 1, SliceMilliseconds) <= 0)
            continue;
        const ssize_t received = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (received == 0)
            return false;
        if (received < 0)
        {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return false;
        }
        buffer.append(chunk, static_cast<std::size_t>(received));
    }
}

template <class Done>
bool HttpTestServer::WaitWhileOpen(int fd, std::chrono::milliseconds limit, Done done, bool& clientClosed)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        {
            std::unique_lock lock(_mutex);
            if (_changed.wait_for(lock, std::chrono::milliseconds(SliceMilliseconds),
                                  [&] { return _stopping || done(); }))
                return !_stopping;
        }
        // The client going away ends the wait; stray bytes are read and dropped.
        pollfd item{fd, POLLIN, 0};
        if (::poll(&item, 1, 0) > 0)
        {
            char scratch[4096];
            const ssize_t received = ::recv(fd, scratch, sizeof scratch, MSG_DONTWAIT);
            if (received == 0 || (received < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            {
                clientClosed = true;
                return false;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

void HttpTestServer::Serve(int fd)
{
    Request request;
    const bool haveRequest = ReadRequest(fd, request);
    Response response;
    uint64_t releases = 0;
    uint64_t streamEnds = 0;
    if (haveRequest)
    {
        std::lock_guard lock(_mutex);
        _requests.push_back(request);
        auto route = _routes.find(request.Path);
        response = route != _routes.end() ? route->second : Response::Text("Not Found", 404);
        releases = _releases;
        streamEnds = _streamEnds;
    }
    _changed.notify_all();

    bool clientClosed = false;
    bool answer = haveRequest;
    if (answer && response.DelayMilliseconds > 0)
    {
        WaitWhileOpen(
            fd, std::chrono::milliseconds(response.DelayMilliseconds), [] { return false; }, clientClosed);
        answer = !clientClosed && !Stopping();
    }
    if (answer && response.Hold)
        answer = WaitWhileOpen(
            fd, _options.HoldLimit, [&] { return _releases > releases; }, clientClosed);

    if (answer)
    {
        std::string head = "HTTP/1.1 " + std::to_string(response.Status) + " " +
                           (response.Reason.empty() ? ReasonOf(response.Status) : response.Reason) + "\r\n";
        for (const auto& [name, value] : response.Headers)
            head += name + ": " + value + "\r\n";
        if (response.SendLength && !response.Stream)
            head +=
                "Content-Length: " +
                std::to_string(response.DeclaredLength >= 0 ? static_cast<uint64_t>(response.DeclaredLength)
                                                            : response.Body.size()) +
                "\r\n";
        head += "Connection: close\r\n\r\n";
        std::string body = response.Body;
        if (response.CutAfter >= 0 && static_cast<uint64_t>(response.CutAfter) < body.size())
            body.resize(static_cast<size_t>(response.CutAfter));
        bool open = WriteAll(fd, head);
        if (open && response.HoldAfter >= 0 && static_cast<uint64_t>(response.HoldAfter) < body.size())
        {
            const auto first = static_cast<size_t>(response.HoldAfter);
            open = WriteAll(fd, body.substr(0, first)) &&
                   WaitWhileOpen(
                       fd, _options.HoldLimit, [&] { return _releases > releases; }, clientClosed);
            body.erase(0, first);
        }
        open = open && WriteAll(fd, body);
        if (open && response.Stream)
        {
            {
                std::lock_guard lock(_mutex);
                ++_openStreams;
            }
            _changed.notify_all();
            while (open)
            {
                const bool woke = WaitWhileOpen(
                    fd, _options.HoldLimit, [&] { return !_streamQueue.empty() || _streamEnds > streamEnds; },
                    clientClosed);
                if (!woke)
                    break;
                std::string bytes;
                {
                    std::lock_guard lock(_mutex);
                    if (_streamQueue.empty())
                        break;
                    bytes = std::move(_streamQueue.front());
                    _streamQueue.pop_front();
                }
                open = WriteAll(fd, bytes);
            }
            {
                std::lock_guard lock(_mutex);
                --_openStreams;
            }
        }
    }
    if (clientClosed)
    {
        std::lock_guard lock(_mutex);
        ++_clientClosed;
    }
    _changed.notify_all();

    // Ends our side and lets the client read everything before the descriptor goes, so it sees
    // an orderly end and not a reset.
    ::shutdown(fd, SHUT_WR);
    if (!clientClosed)
    {
        const auto deadline = std::chrono::steady_clock::now() + DrainTimeout;
        char scratch[4096];
        while (std::chrono::steady_clock::now() < deadline && !Stopping())
        {
            pollfd item{fd, POLLIN, 0};
            if (::poll(&item, 1, SliceMilliseconds) <= 0)
                continue;
            const ssize_t received = ::recv(fd, scratch, sizeof scratch, MSG_DONTWAIT);
            if (received == 0 || (received < 0 && errno != EAGAIN && errno != EINTR))
                break;
        }
    }
    ::close(fd);
}
}  // namespace TestSupport

#include "platform/io/TcpSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/io/SocketException.h"

namespace IO
{
namespace
{
// How long one wait slice lasts before the abort check is asked again.
constexpr int SliceMilliseconds = 20;

struct Address
{
    int family;
    sockaddr_storage storage;
    socklen_t length;
};

std::vector<Address> CopyAddresses(const addrinfo* list)
{
    std::vector<Address> addresses;
    for (const addrinfo* item = list; item != nullptr; item = item->ai_next)
    {
        if (item->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        Address address{};
        address.family = item->ai_family;
        address.length = item->ai_addrlen;
        std::memcpy(&address.storage, item->ai_addr, item->ai_addrlen);
        addresses.push_back(address);
    }
    return addresses;
}

// One name lookup, shared by the connect that waits for it and the resolver thread that runs
// it; whoever finishes last frees it.
struct Lookup
{
    std::string host;
    std::string service;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int result = 0;
    int errnoValue = 0;
    std::vector<Address> addresses;
};

// The resolver threads: at most MaxResolverThreads at once, each taking queued lookups until
// none is left. A connect that gives up takes its lookup out of the queue, so repeated connects
// to a slow resolver cannot pile up threads or work. Never destroyed: a resolver thread may
// outlive everything else.
class ResolverPool
{
public:
    static ResolverPool& Instance()
    {
        static ResolverPool* pool = new ResolverPool();
        return *pool;
    }

    void Submit(const std::shared_ptr<Lookup>& lookup)
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(lookup);
        if (_threads < TcpSocket::MaxResolverThreads)
        {
            ++_threads;
            std::thread([this] { Work(); }).detach();
        }
    }

    // The connect no longer waits: a lookup that has not started is dropped.
    void Abandon(const std::shared_ptr<Lookup>& lookup)
    {
        std::lock_guard lock(_mutex);
        std::erase(_queue, lookup);
    }

    int32_t Threads()
    {
        std::lock_guard lock(_mutex);
        return _threads;
    }

    void SetFunction(TcpSocket::ResolveFunction function)
    {
        std::lock_guard lock(_mutex);
        _function = function ? function : &::getaddrinfo;
    }

private:
    void Work()
    {
        for (;;)
        {
            std::shared_ptr<Lookup> lookup;
            TcpSocket::ResolveFunction function = nullptr;
            {
                std::lock_guard lock(_mutex);
                if (_queue.empty())
                {
                    --_threads;
                    return;
                }
                lookup = std::move(_queue.front());
                _queue.pop_front();
                function = _function;
            }
            Run(*lookup, function);
        }
    }

    static void Run(Lookup& lookup, TcpSocket::ResolveFunction function)
    {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_protocol = IPPROTO_TCP;
        hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
        addrinfo* found = nullptr;
        errno = 0;
        const int code = function(lookup.host.c_str(), lookup.service.c_str(), &hints, &found);
        const int savedErrno = errno;
        std::vector<Address> copied;
        if (code == 0 && found != nullptr)
        {
            copied = CopyAddresses(found);
            ::freeaddrinfo(found);
        }
        {
            std::lock_guard lock(lookup.mutex);
            lookup.finished = true;
            lookup.result = code;
            lookup.errnoValue = savedErrno;
            lookup.addresses = std::move(copied);
        }
        lookup.done.notify_all();
    }

    std::mutex _mutex;
    std::deque<std::shared_ptr<Lookup>> _queue;
    int32_t _threads = 0;
    TcpSocket::ResolveFunction _function = &::getaddrinfo;
};

// Returns false when aborted.
bool Resolve(const std::string& host, const std::string& service, const TcpSocket::AbortCheck& abort,
             std::vector<Address>& addresses)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* list = nullptr;
    int result = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (result == 0)
    {
        addresses = CopyAddresses(list);
        freeaddrinfo(list);
        return true;
    }
    if (result != EAI_NONAME)
        throw SocketException::FromResolver(result, errno);

    // A name: the resolver may take its time, so it runs apart and the wait stays abortable.
    auto lookup = std::make_shared<Lookup>();
    lookup->host = host;
    lookup->service = service;
    ResolverPool& pool = ResolverPool::Instance();
    pool.Submit(lookup);

    std::unique_lock lock(lookup->mutex);
    while (!lookup->finished)
    {
        if (abort && abort())
        {
            lock.unlock();
            pool.Abandon(lookup);
            return false;
        }
        lookup->done.wait_for(lock, std::chrono::milliseconds(SliceMilliseconds));
    }
    if (lookup->result != 0)
        throw SocketException::FromResolver(lookup->result, lookup->errnoValue);
    addresses = std::move(lookup->addresses);
    return true;
}

SocketException LastError()
{
    return SocketException::FromErrno(errno);
}
}  // namespace

TcpSocket::TcpSocket(int32_t receiveBufferSize) : _receiveBufferSize(receiveBufferSize)
{
    Open(AF_INET);
}

TcpSocket::~TcpSocket()
{
    if (_fd >= 0)
        ::close(_fd);
}

void TcpSocket::Open(int family)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        throw LastError();
    if (_receiveBufferSize > 0)
    {
        const int size = _receiveBufferSize;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    // Frames are written whole; don't hold small ones back.
    const int noDelay = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    if (_fd >= 0)
        ::close(_fd);
    _fd = fd;
    _family = family;
}

bool TcpSocket::Connect(const std::string& host, int32_t port, const AbortCheck& abort)
{
    if (port < 1 || port > 65535)
        throw std::invalid_argument("port out of range: " + std::to_string(port));
    std::vector<Address> addresses;
    if (!Resolve(host, std::to_string(port), abort, addresses))
        return false;
    if (addresses.empty())
        throw SocketException::FromResolver(EAI_NONAME, 0);

    std::unique_ptr<SocketException> lastError;
    for (std::size_t i = 0; i < addresses.size(); ++i)
    {
        const Address& address = addresses[i];
        // A failed connect leaves the socket unusable; each attempt gets a fresh one.
        if (i > 0 || address.family != _family)
            Open(address.family);
        try
        {
            return ConnectTo(&address.storage, address.length, abort);
        }
        catch (const SocketException& error)
        {
            lastError = std::make_unique<SocketException>(error);
        }
    }
    throw *lastError;
}

bool TcpSocket::ConnectTo(const void* address, uint32_t length, const AbortCheck& abort)
{
    if (::connect(_fd, static_cast<const sockaddr*>(address), static_cast<socklen_t>(length)) == 0)
    {
        _connected = true;
        return true;
    }
    if (errno != EINPROGRESS)
        throw LastError();
    for (;;)
    {
        if (abort && abort())
            return false;
        if (_shutdown)
            throw SocketException::FromErrno(ECONNABORTED);
        pollfd item{_fd, POLLOUT, 0};
        const int ready = ::poll(&item, 1, SliceMilliseconds);
        if (ready < 0 && errno != EINTR)
            throw LastError();
        if (ready <= 0)
            continue;
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(_fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            throw LastError();
        if (error != 0)
            throw SocketException::FromErrno(error);
        _connected = true;
        return true;
    }
}

int32_t TcpSocket::Available()
{
    int count = 0;
    if (::ioctl(_fd, FIONREAD, &count) != 0)
        throw LastError();
    return count;
}

int32_t TcpSocket::Read(uint8_t* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    const ssize_t received = ::recv(_fd, buffer, static_cast<std::size_t>(count), MSG_DONTWAIT);
    if (received >= 0)
        return static_cast<int32_t>(received);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return 0;
    throw LastError();
}

int32_t TcpSocket::Receive(uint8_t* buffer, int32_t count)
{
    if (count <= 0)
        return -1;
    for (;;)
    {
        const ssize_t received = ::recv(_fd, buffer, static_cast<std::size_t>(count), MSG_DONTWAIT);
        if (received >= 0)
            return static_cast<int32_t>(received);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return -1;
        throw LastError();
    }
}

int32_t TcpSocket::ResolverThreads()
{
    return ResolverPool::Instance().Threads();
}

void TcpSocket::SetResolveFunctionForTests(ResolveFunction function)
{
    ResolverPool::Instance().SetFunction(function);
}

bool TcpSocket::Write(const uint8_t* data, std::size_t size, const AbortCheck& abort)
{
    std::size_t written = 0;
    while (written < size)
    {
        if (_shutdown)
            return false;
        const ssize_t sent = ::send(_fd, data + written, size - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0)
        {
            written += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (abort && abort())
            return false;
        pollfd item{_fd, POLLOUT, 0};
        if (::poll(&item, 1, SliceMilliseconds) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

void TcpSocket::WaitForData(int32_t milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    pollfd item{_fd, POLLIN, 0};
    const int ready = ::poll(&item, 1, milliseconds);
    if (ready <= 0)
        return;
    int count = 0;
    if ((item.revents & POLLIN) != 0 && ::ioctl(_fd, FIONREAD, &count) == 0 && count > 0)
        return;
    std::this_thread::sleep_until(until);
}

void TcpSocket::WaitReadable(int32_t milliseconds)
{
    pollfd item{_fd, POLLIN, 0};
    ::poll(&item, 1, milliseconds);
}

bool TcpSocket::PollReadable()
{
    pollfd item{_fd, POLLIN, 0};
    const int ready = ::poll(&item, 1, 0);
    if (ready < 0)
        throw LastError();
    return ready > 0;
}

int32_t TcpSocket::PeekByte()
{
    uint8_t byte = 0;
    const ssize_t received = ::recv(_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (received >= 0)
        return static_cast<int32_t>(received);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return 1;
    throw LastError();
}

void TcpSocket::Shutdown()
{
    if (_shutdown.exchange(true))
        return;
    ::shutdown(_fd, SHUT_RDWR);
}
}  // namespace IO

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/io/IByteStream.h"

struct addrinfo;

namespace IO
{
// A TCP client socket. Every call is bounded: the socket is non-blocking, and the calls that
// wait (connect, write) wait in short slices and give up when their abort check says so.
// One thread connects and reads; once connected, another may write and any thread may shut it
// down. The descriptor is closed only by the destructor, so it cannot be reused under a writer.
class TcpSocket final : public IByteStream
{
public:
    // True to give up a wait.
    using AbortCheck = std::function<bool()>;

    // Creates the socket (IPv4 until a connect needs another family). receiveBufferSize 0 keeps
    // the system's. Throws SocketException.
    explicit TcpSocket(int32_t receiveBufferSize = 0);
    ~TcpSocket() override;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Resolves the host (numeric addresses at once, names on a small shared pool of resolver
    // threads so that an abort is not held up by the resolver) and connects to the first address
    // that answers. Returns false when aborted. Throws SocketException for socket and resolver
    // errors and std::invalid_argument for a port outside 1-65535.
    bool Connect(const std::string& host, int32_t port, const AbortCheck& abort);

    // Throws SocketException.
    int32_t Available() override;
    // Takes what is there without waiting; throws SocketException.
    int32_t Read(uint8_t* buffer, int32_t count) override;
    // One read of up to `count` bytes without waiting: the bytes taken, 0 at the end of the
    // stream (the peer closed), -1 when nothing has arrived yet. Throws SocketException.
    int32_t Receive(uint8_t* buffer, int32_t count);

    // Writes everything, waiting for room in slices; false on an error or when aborted (then
    // part of the data may have gone out).
    bool Write(const uint8_t* data, std::size_t size, const AbortCheck& abort);

    // Waits up to the time for data to arrive. A socket that is readable without data (closed,
    // failed) does not end the wait early, so a caller that loops on it does not spin.
    void WaitForData(int32_t milliseconds);
    // Waits up to the time for the socket to become readable (data, end of stream or an error);
    // for a caller that knows the stream has not ended.
    void WaitReadable(int32_t milliseconds);
    // Zero-wait readability poll (data, end of stream or an error).
    bool PollReadable();
    // Looks at one byte without taking it: 1 when there is one (or none yet), 0 when the peer
    // closed the stream. Throws SocketException.
    int32_t PeekByte();

    // Connected and not shut down.
    bool IsConnected() const { return _connected.load() && !_shutdown.load(); }
    // Ends both directions; wakes a pending wait. The descriptor stays open until destruction.
    void Shutdown();

    // Name lookups run on at most this many threads at once, whatever the number of connects;
    // a lookup whose connect gave up before a thread took it is dropped.
    static constexpr int32_t MaxResolverThreads = 2;
    // Resolver threads alive now.
    static int32_t ResolverThreads();
    // What a lookup calls (getaddrinfo by default), so that tests can stand in a slow resolver.
    using ResolveFunction = int (*)(const char* host, const char* service, const struct addrinfo* hints,
                                    struct addrinfo** result);
    static void SetResolveFunctionForTests(ResolveFunction function);

private:
    void Open(int family);
    bool ConnectTo(const void* address, uint32_t length, const AbortCheck& abort);

    int _fd = -1;
    int _family = 0;
    int32_t _receiveBufferSize;
    std::atomic<bool> _connected{false};
    std::atomic<bool> _shutdown{false};
};
}  // namespace IO

// Server-to-listener transport on loopback: our stack (framed connection, dispatch thread,
// SocketConnection inbox drained by frames, ServerController routing by name) against the limit
// of a plain blocking socket reader of the same frames.
//
// A local server thread writes frames and notes the time of each write; the receiving side notes
// the time each message reaches its consumer. Flood mode writes a batch back to back (throughput,
// and the latency seen under that load); paced mode writes the next frame only once the previous
// one has arrived (latency of a lone message). A table comparing the two ends the run.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <benchmark/benchmark.h>

#include "net/PluginID.h"
#include "net/ServerController.h"
#include "net/SocketConnection.h"
#include "net/SocketEventData.h"
#include "platform/core/StaticState.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace
{
using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;

constexpr int32_t FloodBatch = 2000;
constexpr int32_t PacedBatch = 1000;
constexpr auto ConnectPatience = std::chrono::seconds(5);

// Header 6, options 0, game plugin as sender and receiver, big-endian size, then a JSON message
// padded to the payload size.
std::vector<uint8_t> MakeFrame(size_t payloadSize)
{
    const std::string head = R"([{"e":"bench.msg","p":")";
    const std::string tail = R"("}])";
    std::string payload = head;
    payload.append(payloadSize - head.size() - tail.size(), 'x');
    payload += tail;
    const auto id = static_cast<uint8_t>(HSServer::PluginID::Game);
    const auto size = static_cast<uint32_t>(payload.size());
    std::vector<uint8_t> frame(8 + payload.size());
    frame[0] = 6;
    frame[1] = 0;
    frame[2] = id;
    frame[3] = id;
    frame[4] = static_cast<uint8_t>(size >> 24);
    frame[5] = static_cast<uint8_t>(size >> 16);
    frame[6] = static_cast<uint8_t>(size >> 8);
    frame[7] = static_cast<uint8_t>(size);
    std::copy(payload.begin(), payload.end(), frame.begin() + 8);
    return frame;
}

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool ReadAll(int fd, uint8_t* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t got = ::recv(fd, data, size, 0);
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

void SetNoDelay(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// A listening socket on 127.0.0.1 with an ephemeral port; one accepted peer.
class LoopbackServer
{
public:
    LoopbackServer()
    {
        _listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (_listenFd < 0 || ::bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_listenFd, 4) != 0 ||
            ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        _port = ntohs(address.sin_port);
    }
    ~LoopbackServer()
    {
        if (_peerFd >= 0)
            ::close(_peerFd);
        if (_listenFd >= 0)
            ::close(_listenFd);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int32_t Port() const { return _port; }
    int PeerFd() const { return _peerFd; }

    bool Accept()
    {
        _peerFd = ::accept(_listenFd, nullptr, nullptr);
        if (_peerFd < 0)
            return false;
        SetNoDelay(_peerFd);
        return true;
    }

private:
    int _listenFd = -1;
    int _peerFd = -1;
    int32_t _port = 0;
};

// What the receiving side fills in: the arrival time of each message, in order.
struct Arrivals
{
    explicit Arrivals(int32_t capacity) : times(static_cast<size_t>(capacity)) {}
    void Note()
    {
        const int32_t n = count.load(std::memory_order_relaxed);
        if (n < static_cast<int32_t>(times.size()))
            times[static_cast<size_t>(n)] = SteadyClock::now();
        count.store(n + 1, std::memory_order_release);
    }
    std::vector<TimePoint> times;
    std::atomic<int32_t> count{0};
};

// Writes `count` frames on its own thread, noting each write's time. Paced, it waits for the
// previous message to arrive before writing the next.
class FrameWriter
{
public:
    FrameWriter(int fd, const std::vector<uint8_t>& frame, int32_t count, bool paced,
                const Arrivals& arrivals)
        : _sent(static_cast<size_t>(count))
    {
        _thread = std::thread(
            [this, fd, &frame, count, paced, &arrivals]
            {
                for (int32_t i = 0; i < count; ++i)
                {
                    if (paced)
                        while (arrivals.count.load(std::memory_order_acquire) < i)
                            std::this_thread::yield();
                    _sent[static_cast<size_t>(i)] = SteadyClock::now();
                    if (!WriteAll(fd, frame.data(), frame.size()))
                    {
                        _failed = true;
                        return;
                    }
                }
            });
    }
    ~FrameWriter() { Join(); }
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    void Join()
    {
        if (_thread.joinable())
            _thread.join();
    }
    bool Failed() const { return _failed; }
    const std::vector<TimePoint>& Sent() const { return _sent; }

private:
    std::vector<TimePoint> _sent;
    std::atomic<bool> _failed{false};
    std::thread _thread;
};

double Microseconds(SteadyClock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

struct Result
{
    double rate = 0;
    double median = 0;
    double p99 = 0;
};

// Keyed by (ours, payload size, paced).
std::map<std::tuple<bool, int64_t, bool>, Result>& Results()
{
    static std::map<std::tuple<bool, int64_t, bool>, Result> results;
    return results;
}

// Gathers the latencies and the busy time over all iterations of one benchmark.
class Tally
{
public:
    void Add(const std::vector<TimePoint>& sent, const Arrivals& arrivals, TimePoint start)
    {
        for (size_t i = 0; i < sent.size(); ++i)
            _latencies.push_back(Microseconds(arrivals.times[i] - sent[i]));
        _messages += static_cast<int64_t>(sent.size());
        _seconds += std::chrono::duration<double>(arrivals.times[sent.size() - 1] - start).count();
    }

    void Report(benchmark::State& state, bool ours, int64_t size, bool paced)
    {
        if (_latencies.empty())
            return;
        std::sort(_latencies.begin(), _latencies.end());
        Result result;
        result.rate = static_cast<double>(_messages) / _seconds;
        result.median = _latencies[_latencies.size() / 2];
        result.p99 = _latencies[_latencies.size() * 99 / 100];
        state.counters["msgs/s"] = result.rate;
        state.counters["median_us"] = result.median;
        state.counters["p99_us"] = result.p99;
        state.SetItemsProcessed(_messages);
        Results()[{ours, size, paced}] = result;
    }

private:
    std::vector<double> _latencies;
    int64_t _messages = 0;
    double _seconds = 0;
};

// Writes `batch` frames per iteration and waits, calling `waitStep`, until all have arrived;
// then reports throughput and latency.
template <class WaitStep>
void MeasureBatches(benchmark::State& state, LoopbackServer& server, const std::vector<uint8_t>& frame,
                    int32_t batch, bool paced, Arrivals& arrivals, bool ours, WaitStep&& waitStep)
{
    Tally tally;
    for (auto _ : state)
    {
        arrivals.count.store(0);
        const TimePoint start = SteadyClock::now();
        FrameWriter writer(server.PeerFd(), frame, batch, paced, arrivals);
        const auto stop = SteadyClock::now() + ConnectPatience;
        while (arrivals.count.load(std::memory_order_acquire) < batch && SteadyClock::now() < stop)
            waitStep();
        writer.Join();
        if (writer.Failed() || arrivals.count.load() != batch)
        {
            state.SkipWithError("messages lost");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(arrivals.times.back() - start).count());
        tally.Add(writer.Sent(), arrivals, start);
    }
    tally.Report(state, ours, state.range(0), paced);
}

// Our path: frames go through the game connection to a "bench.msg" listener of the controller,
// the main thread stepping frames as fast as it can.
void BM_Ours(benchmark::State& state)
{
    const int64_t size = state.range(0);
    const bool paced = state.range(1) != 0;
    const int32_t batch = paced ? PacedBatch : FloodBatch;
    const std::vector<uint8_t> frame = MakeFrame(static_cast<size_t>(size));

    StaticState::ResetAll();
    Engine::SceneObject* root = Engine::SceneObject::Create("Core");
    auto* socket = root->AddComponent<Server::SocketConnection>();
    auto controller = std::make_unique<Server::ServerController>(socket);
    Arrivals arrivals(batch);
    controller->AddServerEventListener(
        "bench.msg", [&](const std::shared_ptr<Server::SocketEventData>&) { arrivals.Note(); });
    bool connected = false;
    socket->GameConnected.Add([&] { connected = true; });

    LoopbackServer server;
    if (server.Port() == 0 || !socket->GameConnect("127.0.0.1", server.Port()) || !server.Accept())
    {
        state.SkipWithError("no loopback connection");
        return;
    }
    const auto deadline = SteadyClock::now() + ConnectPatience;
    while (!connected && SteadyClock::now() < deadline)
        Engine::FrameLoop::Step();
    if (!connected)
    {
        state.SkipWithError("connection never reported");
        return;
    }

    // Frames that delivered at least one message.
    int64_t frames = 0;
    MeasureBatches(state, server, frame, batch, paced, arrivals, true,
                   [&]
                   {
                       const int32_t before = arrivals.count.load(std::memory_order_relaxed);
                       Engine::FrameLoop::Step();
                       if (arrivals.count.load(std::memory_order_relaxed) != before)
                           ++frames;
                   });
    if (frames > 0)
        state.counters["msgs/frame"] = static_cast<double>(batch) * static_cast<double>(state.iterations()) /
                                       static_cast<double>(frames);

    controller.reset();
    Engine::Object::DestroyImmediate(root);
}

// The limit: a client thread doing blocking reads of whole frames, no parsing.
void BM_PlainSocket(benchmark::State& state)
{
    const int64_t size = state.range(0);
    const bool paced = state.range(1) != 0;
    const int32_t batch = paced ? PacedBatch : FloodBatch;
    const std::vector<uint8_t> frame = MakeFrame(static_cast<size_t>(size));

    LoopbackServer server;
    const int clientFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(server.Port()));
    if (server.Port() == 0 || clientFd < 0 ||
        ::connect(clientFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !server.Accept())
    {
        if (clientFd >= 0)
            ::close(clientFd);
        state.SkipWithError("no loopback connection");
        return;
    }
    SetNoDelay(clientFd);

    Arrivals arrivals(batch);
    std::thread reader(
        [&]
        {
            uint8_t header[8];
            std::vector<uint8_t> payload;
            while (ReadAll(clientFd, header, sizeof header))
            {
                const uint32_t length =
                    static_cast<uint32_t>(header[4]) << 24 | static_cast<uint32_t>(header[5]) << 16 |
                    static_cast<uint32_t>(header[6]) << 8 | static_cast<uint32_t>(header[7]);
                payload.resize(length);
                if (!ReadAll(clientFd, payload.data(), length))
                    break;
                arrivals.Note();
            }
        });

    MeasureBatches(state, server, frame, batch, paced, arrivals, false, [] { std::this_thread::yield(); });

    ::shutdown(clientFd, SHUT_RDWR);
    reader.join();
    ::close(clientFd);
}

void Arguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"bytes", "paced"})
        ->Args({200, 0})
        ->Args({8192, 0})
        ->Args({200, 1})
        ->Args({8192, 1})
        ->UseManualTime()
        ->MinTime(0.5)
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Ours)->Apply(Arguments);
BENCHMARK(BM_PlainSocket)->Apply(Arguments);

// Printed once every benchmark has run: ours against the plain socket.
struct Summary
{
    // The results are made first so that they outlive this.
    Summary() { Results(); }
    ~Summary()
    {
        const auto& results = Results();
        if (results.empty())
            return;
        std::printf("\n%-6s %-6s %14s %14s %8s %12s %12s %8s\n", "bytes", "mode", "ours msg/s", "plain msg/s",
                    "ratio", "ours med us", "plain med us", "ratio");
        for (const bool paced : {false, true})
        {
            for (const int64_t size : {int64_t{200}, int64_t{8192}})
            {
                const auto ours = results.find({true, size, paced});
                const auto plain = results.find({false, size, paced});
                if (ours == results.end() || plain == results.end())
                    continue;
                std::printf("%-6lld %-6s %14.0f %14.0f %8.3f %12.1f %12.1f %8.2f\n",
                            static_cast<long long>(size), paced ? "paced" : "flood", ours->second.rate,
                            plain->second.rate, ours->second.rate / plain->second.rate, ours->second.median,
                            plain->second.median, ours->second.median / plain->second.median);
            }
        }
    }
} summary;
}  // namespace

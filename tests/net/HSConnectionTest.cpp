#include <gtest/gtest.h>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/HSConnection.h"
#include "net/LoopbackWait.h"
#include "net/ThreadSafeClock.h"
#include "platform/core/ManualResetEvent.h"
#include "platform/io/TcpSocket.h"
#include "platform/io/Zlib.h"
#include "support/LogCapture.h"
#include "support/StandInServer.h"

namespace
{
using namespace std::chrono_literals;
using HSServer::HSConnection;
using HSServer::HSEvent;
using HSServer::HSEventType;
using HSServer::PluginID;
using TestSupport::StandInServer;
using Bytes = std::vector<uint8_t>;

// Only ever reached when something is wrong.
constexpr auto Patience = 5s;

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string AsText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Events as the dispatch thread delivers them.
class EventLog
{
public:
    HSServer::HSCallback Callback()
    {
        return [this](const HSEvent& event)
        {
            {
                std::lock_guard lock(_mutex);
                _events.push_back(event);
            }
            _changed.notify_all();
        };
    }

    void Add(const HSEvent& event)
    {
        {
            std::lock_guard lock(_mutex);
            _events.push_back(event);
        }
        _changed.notify_all();
    }

    std::vector<HSEvent> Events() const
    {
        std::lock_guard lock(_mutex);
        return _events;
    }

    std::vector<HSEventType> Types() const
    {
        std::vector<HSEventType> types;
        for (const HSEvent& event : Events())
            types.push_back(event.Type);
        return types;
    }

    // The first event of the type, waiting for it if need be.
    bool WaitFor(HSEventType type, HSEvent* found = nullptr,
                 std::chrono::milliseconds timeout = Patience) const
    {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, timeout,
                                 [&]
                                 {
                                     for (const HSEvent& event : _events)
                                     {
                                         if (event.Type == type)
                                         {
                                             if (found)
                                                 *found = event;
                                             return true;
                                         }
                                     }
                                     return false;
                                 });
    }

    bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout = Patience) const
    {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, timeout, [&] { return _events.size() >= count; });
    }

    int Count(HSEventType type) const
    {
        int count = 0;
        for (const HSEvent& event : Events())
            count += event.Type == type ? 1 : 0;
        return count;
    }

private:
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::vector<HSEvent> _events;
};

class HSConnectionTest : public testing::Test
{
protected:
    std::unique_ptr<HSConnection> Make(HSConnection::Options options = {})
    {
        return std::make_unique<HSConnection>(PluginID::Game, events.Callback(), clock, options);
    }

    // A connection that is up, with the stand-in holding its other end.
    std::unique_ptr<HSConnection> MakeConnected(HSConnection::Options options = {})
    {
        auto connection = Make(options);
        EXPECT_TRUE(connection->Connect(StandInServer::Host, server.Port()));
        EXPECT_TRUE(events.WaitFor(HSEventType::Connected));
        EXPECT_TRUE(server.WaitForConnections(1, Patience));
        return connection;
    }

    // Moves the clock on in steps until the event shows up; for rules where any amount of time
    // past a bound gives the same result.
    bool AdvanceUntil(HSEventType type, double stepSeconds, HSEvent* found = nullptr)
    {
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            clock->Advance(stepSeconds);
            if (events.WaitFor(type, found, 100ms))
                return true;
        }
        return false;
    }

    // Waits for a condition that the receive thread brings about; it reads the clock on every
    // round of its loop, which is what wakes this wait.
    bool WaitUntil(const std::function<bool()>& condition)
    {
        const auto until = std::chrono::steady_clock::now() + Patience;
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            clock->WaitForReads(clock->Reads(), 1, 100ms);
        }
        return true;
    }

    // Returns once the receive thread, busy with a frame that is still arriving, has read what
    // the stand-in wrote before: taking in one piece reads the clock at most ten times, and every
    // round of the wait for the next piece twice more.
    void LetTheReaderCatchUp() { ASSERT_TRUE(clock->WaitForReads(clock->Reads(), 24, Patience)); }

    std::shared_ptr<NetTests::ThreadSafeClock> clock = std::make_shared<NetTests::ThreadSafeClock>();
    TestSupport::LogCapture log;
    StandInServer server;
    EventLog events;
};

TEST_F(HSConnectionTest, ConnectsAndWritesTheExactFrameBytes)
{
    auto connection = MakeConnected();
    EXPECT_TRUE(connection->Connected());
    EXPECT_EQ(connection->Host(), "127.0.0.1");
    EXPECT_EQ(connection->Port(), server.Port());
    const auto types = events.Types();
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types[0], HSEventType::Connecting);
    EXPECT_EQ(types[1], HSEventType::Connected);
    EXPECT_EQ(events.Events()[1].PluginID, -1);

    connection->Send(PluginID::Game, Text("[]"), "[]");
    connection->Send(PluginID::KingdomSectors, Text("[{\"e\":\"act.kns2\"}]"), "[{\"e\":\"act.kns2\"}]");
    ASSERT_TRUE(server.WaitForFrames(2, Patience));
    const auto frames = server.Frames();
    EXPECT_EQ(frames[0].Raw, (Bytes{0x06, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x5B, 0x5D}));
    EXPECT_EQ(frames[1].Options, 0);
    EXPECT_EQ(frames[1].Sender, 6);
    EXPECT_EQ(frames[1].Receiver, 6);
    EXPECT_EQ(frames[1].Raw.size(), 8u + 18u);
    EXPECT_EQ(frames[1].Command, "act.kns2");
}

TEST_F(HSConnectionTest, DeliversPlainAndCompressedFramesInOrder)
{
    server.On("usr.atn", {StandInServer::Action::Reply("[{\"e\":\"usr.atn\",\"ok\":1}]", true),
                          StandInServer::Action::Reply("[{\"e\":\"gam.stt\"}]", false, 6)});
    auto connection = MakeConnected();

    // The edge case of the wire format: four arbitrary bytes, then a zlib stream of [].
    Bytes compressed = {0x06, 0x01, 0x01, 0x01, 0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04};
    const Bytes stream = IO::Zlib::Deflate(reinterpret_cast<const uint8_t*>("[]"), 2);
    compressed.insert(compressed.end(), stream.begin(), stream.end());
    compressed[7] = static_cast<uint8_t>(4 + stream.size());
    ASSERT_TRUE(server.SendRaw(compressed));

    connection->Send(PluginID::Game, Text("[{\"e\":\"usr.atn\"}]"), "[{\"e\":\"usr.atn\"}]");
    ASSERT_TRUE(events.WaitForCount(5));
    const auto all = events.Events();
    ASSERT_EQ(all[2].Type, HSEventType::Message);
    EXPECT_EQ(all[2].Message, Text("[]"));
    EXPECT_EQ(all[2].PluginID, 1);
    EXPECT_EQ(AsText(all[3].Message), "[{\"e\":\"usr.atn\",\"ok\":1}]");
    EXPECT_EQ(AsText(all[4].Message), "[{\"e\":\"gam.stt\"}]");
    EXPECT_EQ(all[4].PluginID, 6);
    EXPECT_EQ(connection->MessagesReceived(), 3);
}

struct BadFrameCase
{
    const char* name;
    Bytes bytes;
    const char* logged;
};

class HSConnectionBadFrameTest : public HSConnectionTest, public testing::WithParamInterface<BadFrameCase>
{
};

TEST_P(HSConnectionBadFrameTest, EndsTheConnectionAsLost)
{
    auto connection = MakeConnected();
    ASSERT_TRUE(server.SendRaw(GetParam().bytes));
    HSEvent disconnected;
    ASSERT_TRUE(events.WaitFor(HSEventType::Disconnected, &disconnected));
    EXPECT_FALSE(disconnected.ServerDisconnect);
    EXPECT_EQ(disconnected.PluginID, -1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, GetParam().logged)) << GetParam().logged;
    EXPECT_EQ(events.Count(HSEventType::Message), 0);
    EXPECT_FALSE(connection->Connected());
    EXPECT_TRUE(server.WaitForClientClosed(Patience));
}

INSTANTIATE_TEST_SUITE_P(
    HSFrames, HSConnectionBadFrameTest,
    testing::Values(
        BadFrameCase{"Header7", {7, 0, 1, 1, 0, 0, 0, 2, '[', ']'}, "HSMessage.Read: bad header 7"},
        BadFrameCase{"SizeZero", {6, 0, 1, 1, 0, 0, 0, 0}, "HSMessage.Read: bad message size 0"},
        BadFrameCase{
            "SizeMinusOne", {6, 0, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF}, "HSMessage.Read: bad message size -1"},
        BadFrameCase{"SizeOverLimit",
                     {6, 0, 1, 1, 0x00, 0x10, 0x00, 0x01},
                     "HSMessage.Read: bad message size 1048577"}),
    [](const testing::TestParamInfo<BadFrameCase>& info) { return std::string(info.param.name); });

TEST_F(HSConnectionTest, APayloadThatFailsToInflateIsAnErrorAndCloses)
{
    auto connection = MakeConnected();
    Bytes frame = StandInServer::EncodeFrame(Text(std::string(500, 'x')), true);
    frame.erase(frame.end() - 8, frame.end());
    const auto size = static_cast<uint32_t>(frame.size() - 8);
    frame[4] = static_cast<uint8_t>(size >> 24);
    frame[5] = static_cast<uint8_t>(size >> 16);
    frame[6] = static_cast<uint8_t>(size >> 8);
    frame[7] = static_cast<uint8_t>(size);
    ASSERT_TRUE(server.SendRaw(frame));

    HSEvent error;
    ASSERT_TRUE(events.WaitFor(HSEventType::Error, &error));
    EXPECT_EQ(error.ErrorText.rfind("(ReceiveDataLoop) ", 0), 0u) << error.ErrorText;
    EXPECT_EQ(error.PluginID, -1);
    // The error disconnects without waiting, and the socket really closes.
    EXPECT_TRUE(server.WaitForClientClosed(Patience));
    EXPECT_EQ(events.Count(HSEventType::Message), 0);
}

TEST_F(HSConnectionTest, ACompressionBombStopsAtTheInflateBound)
{
    HSConnection::Options options;
    options.MaxInflatedSize = 1024 * 1024;
    auto connection = MakeConnected(options);
    ASSERT_TRUE(server.SendRaw(StandInServer::EncodeFrame(Bytes(8 * 1024 * 1024, 0), true)));

    HSEvent error;
    ASSERT_TRUE(events.WaitFor(HSEventType::Error, &error));
    EXPECT_EQ(error.ErrorText, "(ReceiveDataLoop) inflate: output exceeds the limit of 1048576 bytes");
    EXPECT_TRUE(server.WaitForClientClosed(Patience));
}

TEST_F(HSConnectionTest, AResetInTheMiddleOfAFrameIsALostConnection)
{
    auto connection = MakeConnected();
    ASSERT_TRUE(server.SendRaw({6, 0, 1, 1, 0, 0, 0, 20, '[', '{'}));
    LetTheReaderCatchUp();
    server.Reset();

    HSEvent disconnected;
    ASSERT_TRUE(AdvanceUntil(HSEventType::Disconnected, 5, &disconnected));
    EXPECT_FALSE(disconnected.ServerDisconnect);
    EXPECT_EQ(events.Count(HSEventType::Message), 0);
    EXPECT_FALSE(connection->Connected());
}

TEST_F(HSConnectionTest, AFrameThatStallsForFifteenSecondsIsALostConnection)
{
    auto connection = MakeConnected();
    ASSERT_TRUE(server.SendRaw({6, 0, 1, 1, 0, 0}));
    LetTheReaderCatchUp();
    clock->Advance(14);
    LetTheReaderCatchUp();
    EXPECT_EQ(events.Count(HSEventType::Disconnected), 0);

    clock->Advance(2);
    HSEvent disconnected;
    ASSERT_TRUE(events.WaitFor(HSEventType::Disconnected, &disconnected));
    EXPECT_FALSE(disconnected.ServerDisconnect);
    EXPECT_TRUE(server.WaitForClientClosed(Patience));
}

TEST_F(HSConnectionTest, AFrameArrivingInSmallPiecesOverALongTimeIsNotLost)
{
    auto connection = MakeConnected();
    const Bytes frame = StandInServer::EncodeFrame(Text("[{\"e\":\"a.b\"}]"), false);
    // 21 pieces five seconds apart: far longer than the stall bound in all.
    for (uint8_t byte : frame)
    {
        ASSERT_TRUE(server.SendRaw({byte}));
        LetTheReaderCatchUp();
        clock->Advance(5);
    }
    HSEvent message;
    ASSERT_TRUE(events.WaitFor(HSEventType::Message, &message));
    EXPECT_EQ(AsText(message.Message), "[{\"e\":\"a.b\"}]");
    EXPECT_EQ(events.Count(HSEventType::Disconnected), 0);
    EXPECT_TRUE(connection->Connected());
}

TEST_F(HSConnectionTest, TheLivenessCheckFindsTheServerGone)
{
    auto connection = MakeConnected();
    server.Close();
    ASSERT_TRUE(clock->WaitForReads(clock->Reads(), 2, Patience));
    EXPECT_TRUE(connection->Connected()) << "checked at most every five seconds";

    HSEvent disconnected;
    ASSERT_TRUE(AdvanceUntil(HSEventType::Disconnected, 5, &disconnected));
    EXPECT_TRUE(disconnected.ServerDisconnect);
    EXPECT_FALSE(connection->Connected());

    // Nothing sent while down reaches the next connection.
    connection->Send(PluginID::Game, Text("[{\"e\":\"stale\"}]"), "[{\"e\":\"stale\"}]");

    // The connection is reusable.
    ASSERT_TRUE(connection->Connect(StandInServer::Host, server.Port()));
    ASSERT_TRUE(server.WaitForConnections(2, Patience));
    ASSERT_TRUE(server.SendFrame("[{\"e\":\"b.c\"}]"));
    HSEvent message;
    ASSERT_TRUE(events.WaitFor(HSEventType::Message, &message));
    EXPECT_EQ(connection->MessagesReceived(), 1);
    connection->Send(PluginID::Game, Text("[{\"e\":\"fresh\"}]"), "[{\"e\":\"fresh\"}]");
    ASSERT_TRUE(server.WaitForFrames(1, Patience));
    EXPECT_EQ(server.Frames()[0].Command, "fresh");
    EXPECT_EQ(server.Frames()[0].Connection, 1);
}

TEST_F(HSConnectionTest, AnUnresolvableHostIsAnError)
{
    auto connection = Make();
    // Not a valid host name: the resolver refuses it without asking any name server.
    ASSERT_TRUE(connection->Connect("bad host!", 80));
    HSEvent error;
    ASSERT_TRUE(events.WaitFor(HSEventType::Error, &error));
    EXPECT_EQ(error.ErrorText, "+HostNotFound;11001;Name or service not known");
    EXPECT_EQ(events.Types()[0], HSEventType::Connecting);
    EXPECT_FALSE(connection->Connected());
}

TEST_F(HSConnectionTest, ARefusedConnectionIsAnError)
{
    // A port that was free a moment ago and has nobody listening.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);

    auto connection = Make();
    ASSERT_TRUE(connection->Connect("127.0.0.1", ntohs(address.sin_port)));
    HSEvent error;
    ASSERT_TRUE(events.WaitFor(HSEventType::Error, &error));
    EXPECT_EQ(error.ErrorText, "+ConnectionRefused;10061;Connection refused");
}

TEST_F(HSConnectionTest, APortOutOfRangeIsAConnectFailure)
{
    auto connection = Make();
    ASSERT_TRUE(connection->Connect("127.0.0.1", 70000));
    HSEvent error;
    ASSERT_TRUE(events.WaitFor(HSEventType::Error, &error));
    EXPECT_EQ(error.ErrorText, "(ConnectThread) port out of range: 70000");
}

TEST_F(HSConnectionTest, TwentyPingsWithinASecondOverflow)
{
    auto connection = MakeConnected();
    const std::string ping = "[{'e':'USR.PNG'}]";
    auto sendPings = [&](int count)
    {
        for (int i = 0; i < count; ++i)
            connection->Send(PluginID::Game, Text(ping), ping);
    };
    // Once the marker is on the wire, every ping before it has been counted on both sides.
    std::size_t expectedFrames = 0;
    auto sendMarker = [&]
    {
        connection->Send(PluginID::Game, Text("[{\"e\":\"act.x\"}]"), "[{\"e\":\"act.x\"}]");
        expectedFrames += 1;
        ASSERT_TRUE(server.WaitForFrames(expectedFrames, Patience));
    };

    sendPings(19);
    expectedFrames += 19;
    sendMarker();
    EXPECT_EQ(events.Count(HSEventType::Error), 0);

    // A second later the first nineteen have left the window.
    clock->Advance(1.0);
    sendPings(19);
    expectedFrames += 19;
    sendMarker();
    EXPECT_EQ(events.Count(HSEventType::Error), 0);

    sendPings(1);
    HSEvent error;
    ASSERT_TRUE(events.WaitFor(HSEventType::Error, &error));
    bool addPhase = false;
    for (const HSEvent& event : events.Events())
        addPhase |= event.Type == HSEventType::Error &&
                    event.ErrorText == "Discover messages overflow in phase Add: 20 messages for 1 seconds";
    EXPECT_TRUE(addPhase) << error.ErrorText;
    EXPECT_TRUE(server.WaitForClientClosed(Patience));
}

TEST_F(HSConnectionTest, OnlyTextsWithThePingAreCounted)
{
    auto connection = MakeConnected();
    for (int i = 0; i < 25; ++i)
        connection->Send(PluginID::Game, Text("[{\"e\":\"usr.pn\"}]"), "[{\"e\":\"usr.pn\"}]");
    // Bytes without text are not counted either.
    for (int i = 0; i < 25; ++i)
        connection->Send(PluginID::Game, Text("[{'e':'usr.png'}]"), "");
    ASSERT_TRUE(server.WaitForFrames(50, Patience));
    EXPECT_EQ(events.Count(HSEventType::Error), 0);
    EXPECT_TRUE(connection->Connected());
}

TEST_F(HSConnectionTest, ADisposedConnectionCannotConnectOrSend)
{
    auto connection = MakeConnected();
    connection->Dispose();
    EXPECT_TRUE(connection->IsDisposed());
    EXPECT_FALSE(connection->Connected());
    EXPECT_TRUE(server.WaitForClientClosed(Patience));

    EXPECT_FALSE(connection->Connect(StandInServer::Host, server.Port()));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Object name: 'HSConnection'"));
    connection->Send(PluginID::Game, Text("[]"), "[]");
    EXPECT_EQ(server.ConnectionCount(), 1);
    EXPECT_EQ(server.FrameCount(), 0u);
    // Dispose delivered what was queued before it: the Disconnected of its own disconnect.
    EXPECT_EQ(events.Types().back(), HSEventType::Disconnected);
}

TEST_F(HSConnectionTest, ConnectDropsTheEventsOfThePreviousConnection)
{
    ManualResetEvent gate;
    ManualResetEvent blocked;
    EventLog seen;
    auto connection = std::make_unique<HSConnection>(
        PluginID::Game,
        [&](const HSEvent& event)
        {
            seen.Add(event);
            if (!blocked.IsSet())
            {
                blocked.Set();
                gate.Wait();
            }
        },
        clock);
    // Whatever happens below, the dispatch thread must not stay held.
    struct Release
    {
        ManualResetEvent& gate;
        ~Release() { gate.Set(); }
    } release{gate};
    ASSERT_TRUE(connection->Connect(StandInServer::Host, server.Port()));
    ASSERT_TRUE(blocked.WaitFor(Patience));
    // The dispatch thread is held inside the first event while the connection comes up and a
    // message arrives.
    ASSERT_TRUE(server.WaitForConnections(1, Patience));
    ASSERT_TRUE(server.SendFrame("[{\"e\":\"old.msg\"}]"));
    ASSERT_TRUE(WaitUntil([&] { return connection->MessagesReceived() == 1; }));

    ASSERT_TRUE(connection->Connect(StandInServer::Host, server.Port()));
    EXPECT_EQ(connection->MessagesReceived(), 0);
    gate.Set();
    ASSERT_TRUE(seen.WaitForCount(3));
    ASSERT_TRUE(seen.WaitFor(HSEventType::Connected));
    const auto types = seen.Types();
    EXPECT_EQ(types, (std::vector<HSEventType>{HSEventType::Connecting, HSEventType::Connecting,
                                               HSEventType::Connected}));
    connection.reset();
}

TEST_F(HSConnectionTest, FramesWaitForTheConnectionAndConnectDropsTheUnsent)
{
    auto connection = Make();
    // Sent before any connect: never written.
    connection->Send(PluginID::Game, Text("[{\"e\":\"stale\"}]"), "[{\"e\":\"stale\"}]");
    ASSERT_TRUE(connection->Connect(StandInServer::Host, server.Port()));
    // Queued while connecting: goes out once the socket is up.
    connection->Send(PluginID::Game, Text("[{\"e\":\"fresh\"}]"), "[{\"e\":\"fresh\"}]");
    ASSERT_TRUE(server.WaitForFrames(1, Patience));
    connection->Send(PluginID::Game, Text("[{\"e\":\"after\"}]"), "[{\"e\":\"after\"}]");
    ASSERT_TRUE(server.WaitForFrames(2, Patience));
    const auto frames = server.Frames();
    EXPECT_EQ(frames[0].Command, "fresh");
    EXPECT_EQ(frames[1].Command, "after");
}

TEST_F(HSConnectionTest, DisconnectWithWaitClosesAndReports)
{
    auto connection = MakeConnected();
    connection->Disconnect(true, false);
    EXPECT_FALSE(connection->Connected());
    EXPECT_TRUE(server.WaitForClientClosed(Patience));
    HSEvent disconnected;
    ASSERT_TRUE(events.WaitFor(HSEventType::Disconnected, &disconnected));
    EXPECT_FALSE(disconnected.ServerDisconnect);
    EXPECT_FALSE(connection->IsDisposed());
}

TEST_F(HSConnectionTest, DisconnectWithoutWaitStillClosesTheSocket)
{
    auto connection = MakeConnected();
    connection->Disconnect(false, false);
    EXPECT_TRUE(server.WaitForClientClosed(Patience));
    connection->Send(PluginID::Game, Text("[]"), "[]");
    EXPECT_EQ(server.FrameCount(), 0u);
}

TEST_F(HSConnectionTest, DisconnectWithDisposeEndsTheConnection)
{
    auto connection = MakeConnected();
    connection->Disconnect(true, true);
    EXPECT_TRUE(connection->IsDisposed());
    EXPECT_TRUE(server.WaitForClientClosed(Patience));
    EXPECT_EQ(events.Count(HSEventType::Disconnected), 1);
}

TEST_F(HSConnectionTest, APeerThatStopsReadingDoesNotHoldUpDispose)
{
    StandInServer slow(StandInServer::Options{0, 4096});
    auto connection = Make();
    ASSERT_TRUE(connection->Connect(StandInServer::Host, slow.Port()));
    ASSERT_TRUE(events.WaitFor(HSEventType::Connected));
    ASSERT_TRUE(slow.WaitForConnections(1, Patience));
    slow.StopReading();
    const Bytes big(256 * 1024, 'x');
    for (int i = 0; i < 64; ++i)
        connection->Send(PluginID::Game, big, "");

    const auto start = std::chrono::steady_clock::now();
    connection->Dispose();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(HSConnectionTest, AWriteThatCannotProceedGivesTheConnectionUp)
{
    StandInServer slow(StandInServer::Options{0, 4096});
    HSConnection::Options options;
    options.SendTimeoutSeconds = 10;
    auto connection = Make(options);
    ASSERT_TRUE(connection->Connect(StandInServer::Host, slow.Port()));
    ASSERT_TRUE(events.WaitFor(HSEventType::Connected));
    ASSERT_TRUE(slow.WaitForConnections(1, Patience));
    slow.StopReading();
    const Bytes big(256 * 1024, 'x');
    for (int i = 0; i < 64; ++i)
        connection->Send(PluginID::Game, big, "");

    HSEvent disconnected;
    ASSERT_TRUE(AdvanceUntil(HSEventType::Disconnected, 3, &disconnected));
    EXPECT_FALSE(disconnected.ServerDisconnect);
}

TEST_F(HSConnectionTest, TheOwnerMayDropTheConnectionFromItsCallback)
{
    std::unique_ptr<HSConnection> connection;
    ManualResetEvent dropped;
    std::mutex mutex;
    connection = std::make_unique<HSConnection>(
        PluginID::Game,
        [&](const HSEvent& event)
        {
            if (event.Type != HSEventType::Connected)
                return;
            std::unique_ptr<HSConnection> last;
            {
                std::lock_guard lock(mutex);
                last = std::move(connection);
            }
            last.reset();
            dropped.Set();
        },
        clock);
    {
        std::lock_guard lock(mutex);
        ASSERT_TRUE(connection->Connect(StandInServer::Host, server.Port()));
    }
    ASSERT_TRUE(dropped.WaitFor(Patience));
    EXPECT_TRUE(server.WaitForClientClosed(Patience));
}

TEST_F(HSConnectionTest, IdsCountUpFromZero)
{
    HSConnection first(PluginID::Authorization, nullptr, clock);
    HSConnection second(PluginID::Game, nullptr, clock);
    EXPECT_EQ(first.Id(), 0);
    EXPECT_EQ(second.Id(), 1);
    EXPECT_EQ(first.DefaultPluginID(), PluginID::Authorization);
    EXPECT_EQ(second.Host(), "");
    EXPECT_EQ(second.Port(), 0);
}

// --- Back-pressure and bounds --------------------------------------------------------------

TEST_F(HSConnectionTest, AHeldBackReaderWaitsBetweenFramesWithoutLossOrStall)
{
    std::atomic<bool> room{false};
    HSConnection::Options options;
    options.MayReceive = [&]
    {
        return room.load();
    };
    auto connection = MakeConnected(options);
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(server.SendFrame("[{\"e\":\"m." + std::to_string(i) + "\"}]"));

    // Held back: not one frame is read, however long, and the stall rule never fires because no
    // frame is under way.
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(clock->WaitForReads(clock->Reads(), 3, Patience));
        clock->Advance(10);
    }
    ASSERT_TRUE(clock->WaitForReads(clock->Reads(), 3, Patience));
    EXPECT_EQ(connection->MessagesReceived(), 0);
    EXPECT_EQ(events.Count(HSEventType::Message), 0);
    EXPECT_EQ(events.Count(HSEventType::Disconnected), 0);
    EXPECT_TRUE(connection->Connected());

    room = true;
    ASSERT_TRUE(WaitUntil([&] { return events.Count(HSEventType::Message) == 30; }));
    int next = 0;
    for (const HSEvent& event : events.Events())
    {
        if (event.Type == HSEventType::Message)
        {
            EXPECT_EQ(AsText(event.Message), "[{\"e\":\"m." + std::to_string(next++) + "\"}]");
        }
    }
}

TEST_F(HSConnectionTest, AHeldBackReaderStillFindsTheServerGone)
{
    HSConnection::Options options;
    options.MayReceive = []
    {
        return false;
    };
    auto connection = MakeConnected(options);
    server.Close();
    HSEvent disconnected;
    ASSERT_TRUE(AdvanceUntil(HSEventType::Disconnected, 5, &disconnected));
    EXPECT_TRUE(disconnected.ServerDisconnect);
}

TEST_F(HSConnectionTest, PayloadsWaitingForTheCallbackAreBoundedByBytes)
{
    ManualResetEvent gate;
    ManualResetEvent blocked;
    EventLog seen;
    HSConnection::Options options;
    options.MaxQueuedBytes = 64 * 1024;
    // The dispatch thread is held in the Connected event, so every message queues behind it.
    auto connection = std::make_unique<HSConnection>(
        PluginID::Game,
        [&](const HSEvent& event)
        {
            seen.Add(event);
            if (event.Type == HSEventType::Connected)
            {
                blocked.Set();
                gate.Wait();
            }
        },
        clock, options);
    struct Release
    {
        ManualResetEvent& gate;
        ~Release() { gate.Set(); }
    } release{gate};
    ASSERT_TRUE(connection->Connect(StandInServer::Host, server.Port()));
    ASSERT_TRUE(blocked.WaitFor(Patience));
    ASSERT_TRUE(server.WaitForConnections(1, Patience));

    const std::string padding(4096 - 20, 'x');
    std::thread sender(
        [&]
        {
            for (int i = 0; i < 100; ++i)
                server.SendFrame("[{\"e\":\"" + std::to_string(1000 + i) + "\",\"p\":\"" + padding + "\"}]");
        });
    // 16 payloads of 4 KiB fill the bound; the reader then takes no further frame.
    ASSERT_TRUE(WaitUntil([&] { return connection->MessagesReceived() >= 16; }));
    for (int i = 0; i < 3; ++i)
        LetTheReaderCatchUp();
    EXPECT_LE(connection->MessagesReceived(), 17);

    gate.Set();
    ASSERT_TRUE(seen.WaitForCount(2 + 100));
    sender.join();
    int next = 1000;
    for (const HSEvent& event : seen.Events())
    {
        if (event.Type == HSEventType::Message)
        {
            EXPECT_EQ(AsText(event.Message).substr(7, 4), std::to_string(next++));
        }
    }
    EXPECT_EQ(next, 1100);
    connection.reset();
}

TEST_F(HSConnectionTest, DisposeDropsTheQueuedMessagesAndReturnsAtOnce)
{
    ManualResetEvent gate;
    ManualResetEvent blocked;
    EventLog seen;
    auto connection = std::make_unique<HSConnection>(
        PluginID::Game,
        [&](const HSEvent& event)
        {
            seen.Add(event);
            if (event.Type == HSEventType::Connected)
            {
                blocked.Set();
                gate.Wait();
            }
            // An owner slow with each message.
            if (event.Type == HSEventType::Message)
                std::this_thread::sleep_for(5ms);
        },
        clock);
    struct Release
    {
        ManualResetEvent& gate;
        ~Release() { gate.Set(); }
    } release{gate};
    ASSERT_TRUE(connection->Connect(StandInServer::Host, server.Port()));
    ASSERT_TRUE(blocked.WaitFor(Patience));
    ASSERT_TRUE(server.WaitForConnections(1, Patience));
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(server.SendFrame("[{\"e\":\"a.b\"}]"));
    ASSERT_TRUE(WaitUntil([&] { return connection->MessagesReceived() == 200; }));

    // A backlog of a second's work: dispose does not wait for it.
    gate.Set();
    const auto start = std::chrono::steady_clock::now();
    connection->Dispose();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_LT(seen.Count(HSEventType::Message), 10);
    // The connection events are still delivered.
    ASSERT_TRUE(seen.WaitFor(HSEventType::Disconnected));
    EXPECT_EQ(seen.Types().back(), HSEventType::Disconnected);
    connection.reset();
}

// --- Mends of the landed connection --------------------------------------------------------

// A write to a peer that has closed must fail, not kill the process with SIGPIPE.
TEST(HSConnectionSignals, AWriteToAClosedPeerDoesNotRaiseSigpipe)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::signal(SIGPIPE, SIG_DFL);
            const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof address;
            if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                ::listen(listener, 1) != 0 ||
                ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
                std::_Exit(2);
            auto clock = std::make_shared<NetTests::ThreadSafeClock>();
            EventLog log;
            HSConnection connection(PluginID::Game, log.Callback(), clock);
            connection.Connect("127.0.0.1", ntohs(address.sin_port));
            const int peer = ::accept(listener, nullptr, nullptr);
            if (peer < 0 || !log.WaitFor(HSEventType::Connected))
                std::_Exit(3);
            // The peer goes away entirely: the first frame after that draws a reset, the next
            // one meets a broken pipe.
            ::close(peer);
            for (int i = 0; i < 20; ++i)
            {
                connection.Send(PluginID::Game, Text("[{\"e\":\"act.x\"}]"), "[{\"e\":\"act.x\"}]");
                const auto until = std::chrono::steady_clock::now() + 20ms;
                while (connection.QueuedSends() > 0 && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
                std::this_thread::sleep_for(1ms);
            }
            ::close(listener);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(HSConnectionTest, ADisconnectRacingALostConnectionReportsOneDisconnected)
{
    auto connection = MakeConnected();
    server.Close();
    // The reader has seen the end of the stream and waits.
    ASSERT_TRUE(clock->WaitForReads(clock->Reads(), 2, Patience));
    // The reader's next liveness check finds the server gone, while the owner disconnects: both
    // would report the end of the same connection.
    clock->Advance(6);
    connection->Disconnect(true, false);
    // Dispose delivers whatever connection events were queued.
    connection->Dispose();
    EXPECT_EQ(events.Count(HSEventType::Disconnected), 1);
}

TEST_F(HSConnectionTest, FramesOfAnOldConnectionNeverReachTheNewOne)
{
    StandInServer slow(StandInServer::Options{0, 4096});
    auto connection = Make();
    ASSERT_TRUE(connection->Connect(StandInServer::Host, slow.Port()));
    ASSERT_TRUE(events.WaitFor(HSEventType::Connected));
    ASSERT_TRUE(slow.WaitForConnections(1, Patience));
    // The peer stops reading: frames pile up behind a write that cannot proceed.
    slow.StopReading();
    const Bytes big(256 * 1024, 'x');
    for (int i = 0; i < 16; ++i)
        connection->Send(PluginID::Game, big, "");
    ASSERT_TRUE(WaitUntil([&] { return connection->QueuedSends() < 16; }));
    EXPECT_GT(connection->QueuedSends(), 0u);

    ASSERT_TRUE(connection->Connect(StandInServer::Host, slow.Port()));
    ASSERT_TRUE(slow.WaitForConnections(2, Patience));
    slow.ResumeReading();
    connection->Send(PluginID::Game, Text("[{\"e\":\"fresh\"}]"), "[{\"e\":\"fresh\"}]");
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            for (const auto& frame : slow.Frames())
                if (frame.Command == "fresh")
                    return true;
            return false;
        }));
    for (const auto& frame : slow.Frames())
    {
        if (frame.Connection == 1)
        {
            EXPECT_EQ(frame.Command, "fresh") << frame.Size << " bytes of the old connection on the new one";
        }
    }
}

TEST_F(HSConnectionTest, FramesAreDroppedWhenNoConnectionIsMadeOrComing)
{
    auto connection = Make();
    for (int i = 0; i < 10; ++i)
        connection->Send(PluginID::Game, Text("[{\"e\":\"early\"}]"), "[{\"e\":\"early\"}]");
    EXPECT_EQ(connection->QueuedSends(), 0u);

    ASSERT_TRUE(connection->Connect(StandInServer::Host, server.Port()));
    ASSERT_TRUE(events.WaitFor(HSEventType::Connected));
    ASSERT_TRUE(server.WaitForConnections(1, Patience));
    server.Close();
    ASSERT_TRUE(AdvanceUntil(HSEventType::Disconnected, 5));
    ASSERT_TRUE(WaitUntil([&] { return !connection->Connected(); }));
    for (int i = 0; i < 10; ++i)
        connection->Send(PluginID::Game, Text("[{\"e\":\"late\"}]"), "[{\"e\":\"late\"}]");
    // Frames sent while the ended session winds down go with it.
    EXPECT_TRUE(WaitUntil([&] { return connection->QueuedSends() == 0; }));
    EXPECT_EQ(server.FrameCount(), 0u);
}

// --- Name lookups --------------------------------------------------------------------------

// A resolver that answers only when the test lets it.
struct SlowResolver
{
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline bool released = false;
    static inline int calls = 0;

    static int Resolve(const char*, const char*, const addrinfo*, addrinfo** result)
    {
        std::unique_lock lock(mutex);
        ++calls;
        changed.notify_all();
        changed.wait(lock, [] { return released; });
        *result = nullptr;
        return EAI_NONAME;
    }
    static void Release()
    {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
    static int Calls()
    {
        std::lock_guard lock(mutex);
        return calls;
    }
};

TEST_F(HSConnectionTest, RepeatedConnectsToASlowResolverDoNotPileUpLookups)
{
    IO::TcpSocket::SetResolveFunctionForTests(&SlowResolver::Resolve);
    struct Restore
    {
        ~Restore()
        {
            SlowResolver::Release();
            IO::TcpSocket::SetResolveFunctionForTests(nullptr);
        }
    } restore;

    auto connection = Make();
    for (int i = 0; i < 20; ++i)
    {
        // Each connect gives up the previous one while its lookup hangs.
        ASSERT_TRUE(connection->Connect("slow.example", 80));
        ASSERT_TRUE(NetTests::WaitUntil([&] { return SlowResolver::Calls() >= 1; }));
        EXPECT_LE(IO::TcpSocket::ResolverThreads(), IO::TcpSocket::MaxResolverThreads);
    }
    EXPECT_LE(SlowResolver::Calls(), IO::TcpSocket::MaxResolverThreads);

    SlowResolver::Release();
    HSEvent error;
    ASSERT_TRUE(events.WaitFor(HSEventType::Error, &error));
    EXPECT_EQ(error.ErrorText.rfind("+HostNotFound", 0), 0u) << error.ErrorText;
    EXPECT_TRUE(NetTests::WaitUntil([] { return IO::TcpSocket::ResolverThreads() == 0; }));
    EXPECT_LE(SlowResolver::Calls(), IO::TcpSocket::MaxResolverThreads + 1);
}
}  // namespace

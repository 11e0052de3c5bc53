#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "net/HSConnection.h"
#include "net/LoopbackWait.h"
#include "net/PluginID.h"
#include "net/ServerController.h"
#include "net/SocketConnection.h"
#include "net/SocketEventData.h"
#include "net/ThreadSafeClock.h"
#include "platform/engine/SceneObject.h"
#include "server_plugins/ErrorPlugin.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/StandInServer.h"

namespace
{
using NetTests::RunFramesUntil;
using NetTests::WaitUntil;
using Server::SocketConnection;
using Server::SocketEventData;
using TestSupport::StandInServer;
using Message = std::shared_ptr<SocketEventData>;
using Names = std::vector<std::string>;

class SocketConnectionTest : public testing::Test
{
protected:
    SocketConnectionTest()
    {
        root = Engine::SceneObject::Create("Core");
        socket = root->AddComponent<SocketConnection>(connectionClock);
        socket->AddProcessMessage([this](const Message& data) { received.push_back(*data->ActionField); });
    }

    ~SocketConnectionTest() override { Engine::Object::DestroyImmediate(root); }

    void ConnectGame()
    {
        const int32_t before = server.ConnectionCount();
        ASSERT_TRUE(socket->GameConnect(StandInServer::Host, server.Port()));
        ASSERT_TRUE(server.WaitForConnections(before + 1, NetTests::Patience));
        ASSERT_TRUE(WaitUntil([&] { return socket->IsGameConnected(); }));
    }

    void ConnectBalancer()
    {
        ASSERT_TRUE(socket->BalancerConnect(StandInServer::Host, server.Port()));
        ASSERT_TRUE(server.WaitForConnections(1, NetTests::Patience));
        ASSERT_TRUE(WaitUntil([&] { return socket->IsBalancerConnected(); }));
    }

    void WaitQueued(size_t count)
    {
        ASSERT_TRUE(WaitUntil([&] { return socket->QueuedCount() >= count; }))
            << socket->QueuedCount() << " queued, " << count << " expected";
    }

    // Lets everything the stand-in sent before arrive and be delivered.
    void DeliverUpToFence()
    {
        ASSERT_TRUE(server.SendFrame(R"([{"e":"fence"}])"));
        ASSERT_TRUE(RunFramesUntil(driver, [&] { return !received.empty() && received.back() == "fence"; }));
        received.pop_back();
    }

    TestSupport::FrameDriver driver;
    std::shared_ptr<NetTests::ThreadSafeClock> connectionClock =
        std::make_shared<NetTests::ThreadSafeClock>();
    TestSupport::LogCapture log;
    StandInServer server;
    Engine::SceneObject* root = nullptr;
    SocketConnection* socket = nullptr;
    Names received;
};

TEST_F(SocketConnectionTest, SplitsPayloadsIntoNamedMessages)
{
    ConnectGame();
    struct Case
    {
        const char* payload;
        Names names;
    };
    const std::vector<Case> cases = {
        {R"([{"e":"a.b"},{"v":1},{"e":""}])", {"a.b"}},
        {R"({"e":"a.b","v":1})", {"a.b"}},
        {R"([[{"e":"a.b"}]])", {}},
        {R"([])", {}},
        {R"([{"e":"a.b"},7,"x",{"e":"c.d"}])", {"a.b", "c.d"}},
        {R"([{"e":"a.b")", {}},
        {R"([{"e":"привет.мир"}])", {"привет.мир"}},
    };
    for (const Case& test : cases)
    {
        received.clear();
        ASSERT_TRUE(server.SendFrame(test.payload));
        DeliverUpToFence();
        EXPECT_EQ(received, test.names) << test.payload;
    }
    EXPECT_TRUE(log.HasErrors());
}

TEST_F(SocketConnectionTest, DeliversAtMostTheItemsWaitingWhenTheFrameBegan)
{
    ConnectGame();
    DeliverUpToFence();
    received.clear();
    socket->AddProcessMessage(
        [&](const Message& data)
        {
            if (*data->ActionField != "m.1")
                return;
            // Two more arrive while the frame is busy with the first three.
            server.SendFrame(R"([{"e":"m.4"},{"e":"m.5"}])");
            WaitQueued(4);
        });
    ASSERT_TRUE(server.SendFrame(R"([{"e":"m.1"}])"));
    ASSERT_TRUE(server.SendFrame(R"([{"e":"m.2"}])"));
    ASSERT_TRUE(server.SendFrame(R"([{"e":"m.3"}])"));
    WaitQueued(3);

    driver.RunFrames(1);
    EXPECT_EQ(received, (Names{"m.1", "m.2", "m.3"}));
    EXPECT_EQ(socket->QueuedCount(), 2u);

    driver.RunFrames(1);
    EXPECT_EQ(received, (Names{"m.1", "m.2", "m.3", "m.4", "m.5"}));
}

TEST_F(SocketConnectionTest, DiscardsMessagesOfADroppedConnectionButDeliversItsEvents)
{
    int32_t connected = 0;
    int32_t disconnected = 0;
    socket->GameConnected.Add([&] { ++connected; });
    socket->GameDisconnected.Add([&] { ++disconnected; });
    ConnectGame();
    ASSERT_TRUE(RunFramesUntil(driver, [&] { return connected == 1; }));

    ASSERT_TRUE(server.SendFrame(R"([{"e":"old.msg"}])"));
    WaitQueued(1);
    socket->DisconnectGame(true);
    EXPECT_EQ(socket->GameSocket(), nullptr);
    // A new connection is up before the old message is dispatched: it is still not delivered.
    ConnectGame();
    ASSERT_TRUE(RunFramesUntil(driver, [&] { return connected == 2; }));
    EXPECT_EQ(disconnected, 1);
    EXPECT_TRUE(received.empty());

    ASSERT_TRUE(server.SendFrame(R"([{"e":"new.msg"}])"));
    DeliverUpToFence();
    EXPECT_EQ(received, (Names{"new.msg"}));
}

TEST_F(SocketConnectionTest, BalancerConnectKeepsALiveConnectionAndGameConnectRedoesIt)
{
    ConnectBalancer();
    const auto balancer = socket->BalancerSocket();
    EXPECT_TRUE(socket->BalancerConnect(StandInServer::Host, server.Port()));
    EXPECT_EQ(socket->BalancerSocket(), balancer);
    EXPECT_EQ(socket->ConnectedSocket(), balancer);
    EXPECT_EQ(server.ConnectionCount(), 1);

    ConnectGame();
    const auto game = socket->GameSocket();
    EXPECT_EQ(socket->ConnectedSocket(), game);
    ConnectGame();
    EXPECT_EQ(server.ConnectionCount(), 3);
    EXPECT_EQ(socket->GameSocket(), game);
    EXPECT_EQ(game->DefaultPluginID(), HSServer::PluginID::Game);
    EXPECT_EQ(balancer->DefaultPluginID(), HSServer::PluginID::Authorization);

    socket->Disconnect();
    EXPECT_EQ(socket->ConnectedSocket(), nullptr);
    EXPECT_FALSE(socket->IsBalancerConnected());
}

TEST_F(SocketConnectionTest, BalancerMessagesNeedTheBalancerConnection)
{
    ConnectBalancer();
    ASSERT_TRUE(server.SendFrame(R"([{"e":"usr.cue"}])", false, 0));
    DeliverUpToFence();
    EXPECT_EQ(received, (Names{"usr.cue"}));
}

TEST_F(SocketConnectionTest, ReportsAServerDisconnectOnlyWhileItIsRaised)
{
    ConnectGame();
    std::vector<bool> seen;
    socket->GameDisconnected.Add([&] { seen.push_back(socket->IsServerDisconnect()); });
    server.Close();
    // The connection finds a closed socket at a liveness check, at most one per 5 s.
    ASSERT_TRUE(RunFramesUntil(driver,
                               [&]
                               {
                                   connectionClock->Advance(6);
                                   return !seen.empty();
                               }));
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_FALSE(socket->IsServerDisconnect());
}

TEST_F(SocketConnectionTest, RaisesConnectionErrorsWithTheirText)
{
    uint16_t closedPort = 0;
    {
        StandInServer gone;
        closedPort = gone.Port();
    }
    std::vector<std::string> errors;
    socket->BalancerError.Add([&](const HSServer::HSErrorEventArgs& args)
                              { errors.push_back(args.Message); });
    ASSERT_TRUE(socket->BalancerConnect(StandInServer::Host, closedPort));
    ASSERT_TRUE(RunFramesUntil(driver, [&] { return !errors.empty(); }));
    EXPECT_FALSE(errors[0].empty());
}

TEST_F(SocketConnectionTest, SendsTextToTheGivenConnectionAndPluginId)
{
    ConnectGame();
    socket->Send(HSServer::PluginID::KingdomSectors, socket->GameSocket(), R"([{"e":"act.csc","kid":3}])");
    socket->Send(HSServer::PluginID::Game, nullptr, R"([{"e":"lost"}])");
    ASSERT_TRUE(server.WaitForFrames(1, NetTests::Patience));
    const auto frame = server.Frames().at(0);
    EXPECT_EQ(frame.Receiver, 6);
    EXPECT_EQ(frame.Text(), R"([{"e":"act.csc","kid":3}])");
}

TEST_F(SocketConnectionTest, AFailedRecordLosesOnlyItsOwnMessage)
{
    socket->AddPreProcessMessage(
        [](const Message& data)
        {
            if (*data->ActionField == "bad.one")
                throw std::runtime_error("record broke");
        });
    ConnectGame();
    ASSERT_TRUE(server.SendFrame(R"([{"e":"bad.one"},{"e":"good.one"}])"));
    DeliverUpToFence();
    EXPECT_EQ(received, (Names{"good.one"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "record broke"));
}

TEST_F(SocketConnectionTest, AFailingHandlerDoesNotStopTheNextItem)
{
    socket->AddProcessMessage(
        [](const Message& data)
        {
            if (*data->ActionField == "a.1")
                throw std::runtime_error("handler broke");
        });
    ConnectGame();
    DeliverUpToFence();
    ASSERT_TRUE(server.SendFrame(R"([{"e":"a.1"},{"e":"a.2"}])"));
    WaitQueued(2);
    driver.RunFrames(1);
    EXPECT_EQ(received, (Names{"a.1", "a.2"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "handler broke"));
}

// A record registered for a name is built on the network thread and reaches the listener.
struct ThreadNotingRecord
{
    explicit ThreadNotingRecord(const SocketEventData& data) : value(data.GetInt("v")) {}
    int32_t value;
    std::thread::id thread = std::this_thread::get_id();
};

class Listener
{
public:
    void Handler(const Message& data) { records.push_back(data->GetPreProcessData<ThreadNotingRecord>()); }
    std::vector<std::shared_ptr<ThreadNotingRecord>> records;
};

TEST_F(SocketConnectionTest, TheControllerRoutesMessagesWithRecordsBuiltOnTheNetworkThread)
{
    Server::ServerController controller(socket);
    Listener listener;
    controller.AddServerEventListener<ThreadNotingRecord>("rec.add", &listener, &Listener::Handler);
    std::vector<int32_t> errors;
    controller.Error()->Error.Add([&](int32_t id) { errors.push_back(id); });

    ConnectGame();
    ASSERT_TRUE(server.SendFrame(R"([{"e":"rec.add","v":5},{"e":"act.err","eid":77}])"));
    DeliverUpToFence();

    ASSERT_EQ(listener.records.size(), 1u);
    ASSERT_NE(listener.records[0], nullptr);
    EXPECT_EQ(listener.records[0]->value, 5);
    EXPECT_NE(listener.records[0]->thread, std::this_thread::get_id());
    EXPECT_EQ(errors, (std::vector<int32_t>{77}));

    controller.SendMessage(socket->GameSocket(), R"([{"e":"act.gch"}])");
    ASSERT_TRUE(server.WaitForFrames(1, NetTests::Patience));
    EXPECT_EQ(server.Frames().at(0).Receiver, 1);
}

// --- Bounds on what a server's payloads expand into ----------------------------------------

std::string Repeat(const std::string& item, std::size_t count, const std::string& separator = ",")
{
    std::string text;
    text.reserve((item.size() + separator.size()) * count);
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i > 0)
            text += separator;
        text += item;
    }
    return text;
}

struct RefusedCase
{
    const char* name;
    std::function<std::string()> payload;
    const char* error;
};

TEST_F(SocketConnectionTest, APayloadThatWouldExpandPastTheBoundsIsAnErrorAndCloses)
{
    const std::vector<RefusedCase> cases = {
        {"messages", [] { return "[" + Repeat(R"({"e":"a.b"})", 100001) + "]"; },
         "SocketConnection: a payload of more than 100000 messages was refused"},
        {"values", [] { return R"([{"e":"a.b","x":[)" + Repeat("1", 500001) + "]}]"; },
         "SocketConnection: a payload of more than 500000 values was refused"},
        {"inflated size",
         [] { return R"([{"e":"a.b","s":")" + std::string(16 * 1024 * 1024, 'x') + R"("}])"; },
         "(ReceiveDataLoop) inflate: output exceeds the limit of 16777216 bytes"},
    };
    std::vector<std::string> errors;
    socket->GameError.Add([&](const HSServer::HSErrorEventArgs& args) { errors.push_back(args.Message); });
    for (const RefusedCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        errors.clear();
        received.clear();
        ConnectGame();
        ASSERT_TRUE(server.SendFrame(test.payload(), true));
        ASSERT_TRUE(RunFramesUntil(driver, [&] { return !errors.empty(); }));
        EXPECT_EQ(errors[0], test.error);
        EXPECT_TRUE(server.WaitForClientClosed(NetTests::Patience));
        driver.RunFrames(2);
        EXPECT_TRUE(received.empty());
    }
}

TEST_F(SocketConnectionTest, TheMessageBoundIsASetting)
{
    SocketConnection::Options options;
    options.MaxMessagesPerPayload = 10;
    socket->SetOptions(options);
    std::vector<std::string> errors;
    socket->GameError.Add([&](const HSServer::HSErrorEventArgs& args) { errors.push_back(args.Message); });
    ConnectGame();
    ASSERT_TRUE(server.SendFrame("[" + Repeat(R"({"e":"a.b"})", 10) + "]"));
    DeliverUpToFence();
    EXPECT_EQ(received.size(), 10u);
    ASSERT_TRUE(server.SendFrame("[" + Repeat(R"({"e":"a.b"})", 11) + "]"));
    ASSERT_TRUE(RunFramesUntil(driver, [&] { return !errors.empty(); }));
    EXPECT_EQ(errors[0], "SocketConnection: a payload of more than 10 messages was refused");
    EXPECT_EQ(received.size(), 10u);
}

TEST_F(SocketConnectionTest, AFullQueueHoldsTheReadingBackWithoutLoss)
{
    SocketConnection::Options options;
    options.MaxQueuedBytes = 64 * 1024;
    socket->SetOptions(options);
    ConnectGame();
    std::thread sender(
        [&]
        {
            for (int i = 0; i < 1000; ++i)
                server.SendFrame(R"([{"e":"m.)" + std::to_string(i) + R"("}])");
        });
    // Nothing is delivered meanwhile: the queue fills up to its bound and stays there.
    ASSERT_TRUE(WaitUntil([&] { return socket->QueuedBytes() >= options.MaxQueuedBytes; }));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(connectionClock->WaitForReads(connectionClock->Reads(), 24, NetTests::Patience));
    const size_t held = socket->QueuedCount();
    EXPECT_LT(held, 1000u);
    EXPECT_LT(socket->QueuedBytes(), options.MaxQueuedBytes + 1024);

    ASSERT_TRUE(RunFramesUntil(driver, [&] { return received.size() == 1000; }));
    sender.join();
    for (size_t i = 0; i < received.size(); ++i)
        ASSERT_EQ(received[i], "m." + std::to_string(i));
    EXPECT_EQ(socket->QueuedBytes(), 0u);
}

TEST_F(SocketConnectionTest, ADroppedConnectionsWaitingMessagesGoAtOnce)
{
    int32_t disconnected = 0;
    socket->GameDisconnected.Add([&] { ++disconnected; });
    ConnectGame();
    ASSERT_TRUE(server.SendFrame("[" + Repeat(R"({"e":"a.b"})", 500) + "]"));
    WaitQueued(501);
    EXPECT_GT(socket->QueuedBytes(), 0u);

    const auto start = std::chrono::steady_clock::now();
    socket->DisconnectGame(true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    // The connection's events stay: Connected, then Disconnected.
    EXPECT_EQ(socket->QueuedCount(), 2u);
    EXPECT_EQ(socket->QueuedBytes(), 0u);
    driver.RunFrames(1);
    EXPECT_EQ(disconnected, 1);
    EXPECT_TRUE(received.empty());
}

// The controller is built on a worker thread at first load while the main thread goes on
// delivering: it must take no message before every plugin has registered its listeners (a
// thread sanitizer build sees the race otherwise).
TEST_F(SocketConnectionTest, TheControllerTakesMessagesOnlyOnceEveryPluginHasRegistered)
{
    ConnectGame();
    std::atomic<bool> stop{false};
    std::thread sender(
        [&]
        {
            while (!stop)
            {
                server.SendFrame(R"([{"e":"act.err","eid":1},{"e":"pop.add"}])");
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    for (int round = 0; round < 20; ++round)
    {
        std::unique_ptr<Server::ServerController> controller;
        std::atomic<bool> built{false};
        std::thread builder(
            [&]
            {
                controller = std::make_unique<Server::ServerController>(socket);
                built = true;
            });
        while (!built)
            driver.RunFrames(1);
        builder.join();
        int errors = 0;
        controller->Error()->Error.Add([&](int32_t id) { errors += id; });
        ASSERT_TRUE(RunFramesUntil(driver, [&] { return errors > 0; }));
        controller.reset();
    }
    stop = true;
    sender.join();
}
}  // namespace

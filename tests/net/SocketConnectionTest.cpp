#include <gtest/gtest.h>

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
}  // namespace

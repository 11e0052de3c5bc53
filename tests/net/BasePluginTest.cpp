#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "net/BasePlugin.h"
#include "net/JSON.h"
#include "net/LoopbackWait.h"
#include "net/MessageTable.h"
#include "net/RequestBuilder.h"
#include "net/ServerController.h"
#include "net/SocketConnection.h"
#include "net/SocketEventData.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "server_plugins/BuildingPlugin.h"
#include "server_plugins/ErrorPlugin.h"
#include "server_plugins/GamePlugin.h"
#include "support/FrameDriver.h"
#include "support/StandInServer.h"

namespace
{
using NetTests::WaitUntil;
using Server::BasePlugin;
using Server::CommandWaitingType;
using Server::RequestBuilder;
using Server::ServerController;
using Server::SocketEventData;
using TestSupport::StandInServer;
using Message = std::shared_ptr<SocketEventData>;
using Names = std::vector<std::string>;

constexpr const char* Fence = "zz.fence";

std::shared_ptr<RequestBuilder> Request(std::string_view command, std::string_view waitCommand = {})
{
    return RequestBuilder::Build(command, waitCommand);
}

std::shared_ptr<RequestBuilder> Upgrade(int32_t city, int32_t key, bool singleInstance = true)
{
    auto request = Request("act.bdu");
    request->AddParam("cid", city).AddParam("bkk", key).SetSingleInstance(singleInstance);
    return request;
}

const char* KindName(CommandWaitingType type)
{
    switch (type)
    {
        case CommandWaitingType::Start:
            return "Start";
        case CommandWaitingType::End:
            return "End";
        case CommandWaitingType::Error:
            return "Error";
    }
    return "?";
}

class BasePluginTest : public testing::Test
{
protected:
    BasePluginTest()
    {
        root = Engine::SceneObject::Create("Core");
        socket = root->AddComponent<Server::SocketConnection>();
        controller = std::make_unique<ServerController>(socket);
        BasePlugin::Waiting.Add(
            [this](const std::string& name, CommandWaitingType type, int32_t id)
            { events.push_back(name + " " + KindName(type) + " " + std::to_string(id)); });
        controller->Error()->Error.Add([this](int32_t id)
                                       { events.push_back("Error " + std::to_string(id)); });
    }

    ~BasePluginTest() override
    {
        controller.reset();
        Engine::Object::DestroyImmediate(root);
    }

    void ConnectGame()
    {
        ASSERT_TRUE(socket->GameConnect(StandInServer::Host, server.Port()));
        ASSERT_TRUE(server.WaitForConnections(1, NetTests::Patience));
        ASSERT_TRUE(WaitUntil([&] { return socket->IsGameConnected(); }));
    }

    // The texts of the commands the stand-in has received so far, in order. A plain command goes
    // out behind everything sent before it, so once it has arrived the rest has too.
    Names SentTexts()
    {
        game().Send(Request(Fence));
        ++_fences;
        EXPECT_TRUE(WaitUntil(
            [&]
            {
                int32_t seen = 0;
                for (const auto& frame : server.Frames())
                    seen += frame.Command == Fence ? 1 : 0;
                return seen == _fences;
            }));
        Names texts;
        for (const auto& frame : server.Frames())
        {
            if (frame.Command != Fence)
                texts.push_back(frame.Text());
        }
        return texts;
    }

    Names Sent()
    {
        Names commands;
        for (const std::string& text : SentTexts())
        {
            auto node = SimpleJson::JSON::Parse(text);
            commands.push_back(node->Get(0)->Get("e")->Value());
        }
        return commands;
    }

    void Reply(const char* json)
    {
        controller->ProcessMessageHandler(std::make_shared<SocketEventData>(
            Server::SocketEventType::GameMessage, SimpleJson::JSON::Parse(json)));
    }

    BasePlugin& game() { return *controller->Game(); }
    BasePlugin& building() { return *controller->Building(); }

    TestSupport::FrameDriver driver;
    StandInServer server;
    Engine::SceneObject* root = nullptr;
    Server::SocketConnection* socket = nullptr;
    std::unique_ptr<ServerController> controller;
    Names events;

private:
    int32_t _fences = 0;
};

TEST_F(BasePluginTest, AwaitedCommandsGoOutOneAtATime)
{
    ConnectGame();
    game().SendAndWait(Request("act.gch"));
    building().SendAndWait(Upgrade(5, 4));
    EXPECT_EQ(Sent(), (Names{"act.gch"}));
    EXPECT_EQ(events, (Names{"act.gch Start 0"}));
    EXPECT_EQ(BasePlugin::WaitingCommand(), "act.gch");

    Reply(R"({"e":"act.gch"})");
    EXPECT_EQ(events, (Names{"act.gch Start 0", "act.gch End 0", "act.bdu Start 0"}));
    EXPECT_EQ(Sent(), (Names{"act.gch", "act.bdu"}));
    EXPECT_EQ(BasePlugin::WaitingCommandData(), Upgrade(5, 4)->ToSortedString());

    // The echo ends the wait in any letter case, though the name is never routed to listeners.
    Reply(R"({"e":"ACT.BDU"})");
    EXPECT_FALSE(BasePlugin::IsWaitCommand());
    EXPECT_EQ(events.back(), "act.bdu End 0");
    EXPECT_EQ(controller->Event.Count(), 0u);
}

TEST_F(BasePluginTest, CommandsWithoutAReplyGoOutAtOnce)
{
    ConnectGame();
    game().SendAndWait(Request("act.gch"));
    building().Send(Request("bit.qps"));
    EXPECT_EQ(Sent(), (Names{"act.gch", "bit.qps"}));
    EXPECT_FALSE(BasePlugin::IsWaitingCommands({"bit.qps"}));
    EXPECT_EQ(BasePlugin::WaitingCommand(), "act.gch");
}

TEST_F(BasePluginTest, ARequestWithAWaitCommandWaitsForThatName)
{
    ConnectGame();
    // Awaited even though sent with Send.
    game().Send(Request("act.kns2", "kns.lst"));
    EXPECT_EQ(BasePlugin::WaitingCommand(), "kns.lst");
    Reply(R"({"e":"act.kns2"})");
    EXPECT_TRUE(BasePlugin::IsWaitCommand());
    Reply(R"({"e":"kns.lst"})");
    EXPECT_EQ(events, (Names{"kns.lst Start 0", "kns.lst End 0"}));
}

TEST_F(BasePluginTest, AnErrorEndsTheWaitAndLeavesTheQueueForTheNextNormalEnd)
{
    ConnectGame();
    game().SendAndWait(Request("act.gch"));
    building().SendAndWait(Upgrade(5, 4));
    building().SendAndWait(Request("act.bda"));

    Reply(R"({"e":"act.err"})");
    // The error plugin registered first, so its event comes before the wait's end.
    EXPECT_EQ(events, (Names{"act.gch Start 0", "Error 0", "act.gch Error 0"}));
    EXPECT_FALSE(BasePlugin::IsWaitCommand());
    EXPECT_TRUE(BasePlugin::IsWaitingCommands({"act.bdu"}));
    EXPECT_TRUE(BasePlugin::IsWaitingCommands({"act.bda"}));

    // A new awaited command goes out ahead of the queued ones; its echo lets the first go.
    game().SendAndWait(Request("act.dsc"));
    EXPECT_EQ(Sent(), (Names{"act.gch", "act.dsc"}));
    Reply(R"({"e":"act.dsc"})");
    EXPECT_EQ(Sent(), (Names{"act.gch", "act.dsc", "act.bdu"}));
    EXPECT_TRUE(BasePlugin::IsWaitingCommands({"act.bda"}));
}

TEST_F(BasePluginTest, BanWarningsToIgnoreKeepTheWait)
{
    ConnectGame();
    BasePlugin::SetBanWarningsToIgnore([](int32_t id) { return id == 1334; });
    game().SendAndWait(Request("bss.inp"));

    Reply(R"({"e":"act.err","eid":1334})");
    EXPECT_EQ(events, (Names{"bss.inp Start 0", "Error 1334"}));
    EXPECT_TRUE(BasePlugin::IsWaitCommand());

    Reply(R"({"e":"act.err","eid":1012})");
    EXPECT_EQ(events.back(), "bss.inp Error 1012");
    EXPECT_FALSE(BasePlugin::IsWaitCommand());

    // Nothing awaited: only the error plugin hears of it.
    events.clear();
    Reply(R"({"e":"act.err","eid":7})");
    EXPECT_EQ(events, (Names{"Error 7"}));
}

TEST_F(BasePluginTest, SingleInstanceDropsEqualRequestsOnly)
{
    ConnectGame();
    auto awaited = Upgrade(5, 4);
    building().SendAndWait(awaited);

    // The same members in another order: dropped.
    auto reordered = Request("act.bdu");
    reordered->AddParam("bkk", 4).AddParam("cid", 5).SetSingleInstance(true);
    building().SendAndWait(reordered);
    // One value differs: queued; then a copy of the queued one: dropped.
    building().SendAndWait(Upgrade(6, 4));
    building().SendAndWait(Upgrade(6, 4));
    // Without the mark an equal request is queued.
    building().SendAndWait(Upgrade(5, 4, false));

    Reply(R"({"e":"act.bdu"})");
    Reply(R"({"e":"act.bdu"})");
    Reply(R"({"e":"act.bdu"})");
    const Names texts = SentTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], R"([{"e":"act.bdu","cid":5,"bkk":4}])");
    EXPECT_EQ(texts[1], R"([{"e":"act.bdu","cid":6,"bkk":4}])");
    EXPECT_EQ(texts[2], R"([{"e":"act.bdu","cid":5,"bkk":4}])");
    EXPECT_FALSE(BasePlugin::IsWaitCommand());
}

TEST_F(BasePluginTest, RequestsWithoutAConnectionAreDroppedAndNeverQueued)
{
    const auto before = BasePlugin::LastMessageTime();
    game().SendAndWait(Request("act.gch"));
    game().Send(Request("bit.qps"));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(BasePlugin::IsWaitCommand());
    EXPECT_FALSE(BasePlugin::IsWaitingCommands({"act.gch"}));
    EXPECT_EQ(BasePlugin::LastMessageTime(), before);

    ServerController detached(nullptr);
    detached.Game()->SendAndWait(Request("act.gch"));
    EXPECT_TRUE(events.empty());
}

TEST_F(BasePluginTest, SilencedCommandsAreDropped)
{
    ConnectGame();
    BasePlugin::SetIgnoreToSendCommand([](std::string_view command) { return command == "act.gch"; });
    game().SendAndWait(Request("act.gch"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Sent(), Names{});
}

TEST_F(BasePluginTest, ADroppedQueuedRequestLetsTheNextOneGo)
{
    ConnectGame();
    game().SendAndWait(Request("act.gch"));
    building().SendAndWait(Upgrade(5, 4));
    building().SendAndWait(Request("act.bda"));
    // By the time the first queued request's turn comes, it may no longer be sent.
    BasePlugin::SetIgnoreToSendCommand([](std::string_view command) { return command == "act.bdu"; });

    Reply(R"({"e":"act.gch"})");
    EXPECT_EQ(Sent(), (Names{"act.gch", "act.bda"}));
    EXPECT_EQ(BasePlugin::WaitingCommand(), "act.bda");
    EXPECT_FALSE(BasePlugin::IsWaitingCommands({"act.bdu"}));
}

TEST_F(BasePluginTest, AWaitStartedByAWaitingHandlerKeepsTheQueueInOrder)
{
    ConnectGame();
    BasePlugin::Waiting.Add(
        [this](const std::string& name, CommandWaitingType type, int32_t)
        {
            if (name == "act.gch" && type == CommandWaitingType::End)
                game().SendAndWait(Request("act.dsc"));
        });
    game().SendAndWait(Request("act.gch"));
    building().SendAndWait(Upgrade(5, 4));

    Reply(R"({"e":"act.gch"})");
    EXPECT_EQ(BasePlugin::WaitingCommand(), "act.dsc");
    Reply(R"({"e":"act.dsc"})");
    EXPECT_EQ(Sent(), (Names{"act.gch", "act.dsc", "act.bdu"}));
}

TEST_F(BasePluginTest, CleanupOnAnyPluginEmptiesTheQueueAndEndsTheWait)
{
    ConnectGame();
    building().SendAndWait(Upgrade(5, 4));
    game().SendAndWait(Request("act.gch"));

    game().Cleanup();
    EXPECT_EQ(events, (Names{"act.bdu Start 0", "act.bdu Error 0"}));
    EXPECT_FALSE(BasePlugin::IsWaitingCommands({"act.gch"}));
    // The starting plugin's handlers are gone with the wait.
    EXPECT_EQ(controller->Event.Count(), 0u);
    events.clear();
    Reply(R"({"e":"act.bdu"})");
    Reply(R"({"e":"act.err","eid":3})");
    EXPECT_EQ(events, (Names{"Error 3"}));

    // A new wait subscribes once and ends once.
    events.clear();
    game().SendAndWait(Request("act.gch"));
    Reply(R"({"e":"act.gch"})");
    Reply(R"({"e":"act.gch"})");
    EXPECT_EQ(events, (Names{"act.gch Start 0", "act.gch End 0"}));
    EXPECT_EQ(Sent(), (Names{"act.bdu", "act.gch"}));
}

TEST_F(BasePluginTest, QueueQueriesAndRemoval)
{
    ConnectGame();
    game().SendAndWait(Request("act.gch"));
    building().SendAndWait(Upgrade(5, 4));
    building().SendAndWait(Request("act.bda"));
    building().SendAndWait(Upgrade(6, 4));

    EXPECT_TRUE(BasePlugin::IsWaitingCommands({"x", "act.gch"}));
    EXPECT_FALSE(BasePlugin::IsWaitingCommands({"ACT.GCH"}));
    EXPECT_FALSE(BasePlugin::IsWaitingCommands({}));

    BasePlugin::RemoveCommands("ACT.BDU");
    EXPECT_FALSE(BasePlugin::IsWaitingCommands({"act.bdu"}));
    EXPECT_TRUE(BasePlugin::IsWaitingCommands({"act.bda"}));
    Reply(R"({"e":"act.gch"})");
    EXPECT_EQ(Sent(), (Names{"act.gch", "act.bda"}));
}

TEST_F(BasePluginTest, OnlyAWrittenRequestSetsTheTime)
{
    const auto initial = BasePlugin::LastMessageTime();
    ConnectGame();
    driver.RunFrames(30);
    BasePlugin::SetIgnoreToSendCommand([](std::string_view command) { return command == "act.gch"; });
    game().SendAndWait(Request("act.gch"));
    EXPECT_EQ(BasePlugin::LastMessageTime(), initial);
    game().SendAndWait(Request("act.bda"));
    EXPECT_EQ(BasePlugin::LastMessageTime(), Engine::Time::Now());
}

TEST(BasePluginArrays, BuildParameterArraysInSourceOrder)
{
    enum class Resource : int32_t
    {
        Wood = 4,
        Food = 5,
    };
    const std::vector<std::pair<int32_t, int64_t>> items = {{5, 2}, {1, 7}};
    EXPECT_EQ(BasePlugin::GetItemsArray(items)->ToString(), R"([{"iid":5,"c":2},{"iid":1,"c":7}])");
    EXPECT_EQ(BasePlugin::GetItemsArray(items, false)->ToString(),
              R"([{"iid":5,"c":2,"m":false},{"iid":1,"c":7,"m":false}])");
    const std::vector<std::pair<Resource, int64_t>> resources = {{Resource::Food, 500}, {Resource::Wood, 3}};
    EXPECT_EQ(BasePlugin::GetResourceArray(resources)->ToString(), R"([{"rid":5,"v":500},{"rid":4,"v":3}])");
    EXPECT_EQ(BasePlugin::GetKeysArray(std::vector<int32_t>{3, 1, 2})->ToString(), "[3,1,2]");
    EXPECT_EQ(BasePlugin::GetKeysArray(std::vector<std::string>{"a\"b", "c"})->ToString(), R"(["a\"b","c"])");
    EXPECT_EQ(BasePlugin::GetItemsArray(std::vector<std::pair<int32_t, int64_t>>{})->ToString(), "[]");
}

// A plugin's message table raises its events only for listeners that are there.
class TablePlugin
{
public:
    explicit TablePlugin(ServerController& controller)
    {
        Server::MessageTable(controller, this)
            .Raise("a.upd", Changed,
                   [this](const SocketEventData& data)
                   {
                       ++built;
                       return data.GetInt("v");
                   })
            .Raise("b.add", Updated, UpdateTypes::Add,
                   [](const SocketEventData& data) { return data.GetLong("v"); })
            .Raise("c.lst", Pair,
                   [](const Message& data)
                   { return std::make_tuple(data->GetInt("a"), *data->GetString("b")); })
            .Raise("d.inf", Pinged)
            .On("e.del", &TablePlugin::Deleted);
    }

    void Deleted(const Message& data) { deleted.push_back(data->GetInt("v")); }

    ::Event<int32_t> Changed;
    ::Event<UpdateTypes, int64_t> Updated;
    ::Event<int32_t, std::string> Pair;
    ::Event<> Pinged;
    int32_t built = 0;
    std::vector<int32_t> deleted;
};

TEST(MessageTable, BuildsOnlyForListenersAndRegistersInOrder)
{
    ServerController controller(nullptr);
    TablePlugin plugin(controller);
    auto dispatch = [&](const char* json)
    {
        controller.ProcessMessageHandler(std::make_shared<SocketEventData>(
            Server::SocketEventType::GameMessage, SimpleJson::JSON::Parse(json)));
    };

    dispatch(R"({"e":"a.upd","v":1})");
    EXPECT_EQ(plugin.built, 0);

    std::vector<std::string> seen;
    plugin.Changed.Add([&](int32_t v) { seen.push_back("changed " + std::to_string(v)); });
    plugin.Updated.Add(
        [&](UpdateTypes type, int64_t v)
        { seen.push_back("updated " + std::to_string(static_cast<int>(type)) + " " + std::to_string(v)); });
    plugin.Pair.Add([&](int32_t a, const std::string& b)
                    { seen.push_back("pair " + std::to_string(a) + b); });
    plugin.Pinged.Add([&] { seen.push_back("pinged"); });

    dispatch(R"({"e":"a.upd","v":2})");
    dispatch(R"({"e":"b.add","v":3})");
    dispatch(R"({"e":"c.lst","a":4,"b":"x"})");
    dispatch(R"({"e":"d.inf"})");
    dispatch(R"({"e":"e.del","v":5})");
    EXPECT_EQ(plugin.built, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"changed 2", "updated 0 3", "pair 4x", "pinged"}));
    EXPECT_EQ(plugin.deleted, (std::vector<int32_t>{5}));
}

// A record built on the network thread, raised with an update kind.
struct Wall
{
    explicit Wall(const SimpleJson::JSONNodePtr& node) : level(node->Get("l")->PeekInt()) {}
    int32_t level;
};

class TypedPlugin
{
public:
    explicit TypedPlugin(ServerController& controller)
    {
        Server::MessageTable(controller, this).RaiseTyped<Wall>("wll.upd", WallChanged, UpdateTypes::Update);
    }
    ::Event<UpdateTypes, std::shared_ptr<Wall>> WallChanged;
};

TEST(MessageTable, RaisesTheRecordBuiltBeforeDispatch)
{
    ServerController controller(nullptr);
    TypedPlugin plugin(controller);
    std::vector<int32_t> levels;
    plugin.WallChanged.Add([&](UpdateTypes type, const std::shared_ptr<Wall>& wall)
                           { levels.push_back(type == UpdateTypes::Update ? wall->level : -1); });

    auto message = std::make_shared<SocketEventData>(Server::SocketEventType::GameMessage,
                                                     SimpleJson::JSON::Parse(R"({"e":"wll.upd","l":9})"));
    controller.PreProcessMessageHandler(message);
    controller.ProcessMessageHandler(message);
    EXPECT_EQ(levels, (std::vector<int32_t>{9}));
}
}  // namespace

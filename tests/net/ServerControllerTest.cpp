#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/BaseData.h"
#include "net/JSON.h"
#include "net/ServerController.h"
#include "net/SocketEventData.h"
#include "platform/core/EventSubscription.h"
#include "server_plugins/ErrorPlugin.h"
#include "server_plugins/PopupPlugin.h"
#include "support/LogCapture.h"

namespace
{
using Server::ServerController;
using Server::SocketEventData;
using Server::SocketEventType;
using Message = std::shared_ptr<SocketEventData>;

Message Parse(const char* text)
{
    return std::make_shared<SocketEventData>(SocketEventType::GameMessage, SimpleJson::JSON::Parse(text));
}

// Records every call, by listener name.
class Recorder
{
public:
    explicit Recorder(std::vector<std::string>& calls, std::string name)
        : _calls(calls), _name(std::move(name))
    {
    }
    void Handler(const Message&) { _calls.push_back(_name); }
    void Other(const Message&) { _calls.push_back(_name + ".other"); }

private:
    std::vector<std::string>& _calls;
    std::string _name;
};

// Records of each constructor kind.
struct FromMessage
{
    explicit FromMessage(const SocketEventData& data) : value(data.GetInt("v")) {}
    int32_t value;
};
struct FromNode
{
    explicit FromNode(const SimpleJson::JSONNodePtr& node) : value(node->Get("v")->PeekInt()) {}
    int32_t value;
};
struct FromNodeAndTime
{
    FromNodeAndTime(const SimpleJson::JSONNodePtr&, const SocketEventData::Clock::time_point& time)
        : time(time)
    {
    }
    SocketEventData::Clock::time_point time;
};
struct NoSuitableConstructor
{
    explicit NoSuitableConstructor(int) {}
};
class TwoPhaseRecord : public Data::BaseData
{
public:
    using BaseData::BaseData;
    bool initialised = false;

protected:
    void Init() override { initialised = true; }
};

class ServerControllerTest : public testing::Test
{
protected:
    ServerController controller{nullptr};
    std::vector<std::string> calls;
    TestSupport::LogCapture log;
};

TEST_F(ServerControllerTest, PublishesItselfAndCreatesEveryPlugin)
{
    EXPECT_EQ(ServerController::Instance, &controller);
    EXPECT_NE(controller.Balancer(), nullptr);
    EXPECT_NE(controller.Error(), nullptr);
    EXPECT_NE(controller.Popup(), nullptr);
    EXPECT_NE(controller.Analytics(), nullptr);
    EXPECT_NE(controller.UnionSiegePlugin(), nullptr);
    EXPECT_NE(controller.PlatformPuzzle(), nullptr);
    EXPECT_NE(controller.RorerodStatistic(), nullptr);
}

TEST_F(ServerControllerTest, IgnoredNamesRaiseTheGeneralEventOnly)
{
    Recorder listener(calls, "listener");
    controller.AddServerEventListener("act.bdu", &listener, &Recorder::Handler);
    controller.AddServerEventListener("usr.atn", &listener, &Recorder::Handler);
    std::vector<std::string> general;
    controller.Event.Add([&](const Message& data) { general.push_back(*data->ActionField); });

    controller.ProcessMessageHandler(Parse(R"({"e":"act.bdu"})"));
    controller.ProcessMessageHandler(Parse(R"({"e":"usr.atn"})"));
    controller.ProcessMessageHandler(Parse(R"({"e":"nobody.listens"})"));
    controller.ProcessMessageHandler(Parse(R"({"v":1})"));

    EXPECT_EQ(general, (std::vector<std::string>{"act.bdu", "usr.atn", "nobody.listens"}));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(controller.IsIgnored("act.gch"));
    EXPECT_FALSE(controller.IsIgnored("ACT.GCH"));
}

TEST_F(ServerControllerTest, ListenersRunInOrderAndAFailureStopsOnlyItself)
{
    Recorder second(calls, "second");
    controller.AddServerEventListener("x.upd",
                                      [&](const Message&)
                                      {
                                          calls.push_back("first");
                                          throw std::runtime_error("broken listener");
                                      });
    controller.AddServerEventListener("x.upd", &second, &Recorder::Handler);
    controller.AddServerEventListener("x.upd", &second, &Recorder::Handler);

    controller.ProcessMessageHandler(Parse(R"({"e":"x.upd"})"));

    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "broken listener"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "x.upd"));
}

TEST_F(ServerControllerTest, NamesMatchInTheirExactCase)
{
    Recorder listener(calls, "listener");
    controller.AddServerEventListener("x.upd", &listener, &Recorder::Handler);
    controller.ProcessMessageHandler(Parse(R"({"e":"X.UPD"})"));
    controller.ProcessMessageHandler(Parse(R"({"e":"x.Upd"})"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(ServerControllerTest, ChangesDuringADispatchApplyFromTheNextMessage)
{
    Recorder late(calls, "late");
    ServerController::ListenerId self = 0;
    self = controller.AddServerEventListener("x.upd",
                                             [&](const Message&)
                                             {
                                                 calls.push_back("self");
                                                 controller.RemoveServerEventListener("x.upd", self);
                                                 controller.AddServerEventListener("x.upd", &late,
                                                                                   &Recorder::Handler);
                                             });
    Recorder after(calls, "after");
    controller.AddServerEventListener("x.upd", &after, &Recorder::Handler);

    controller.ProcessMessageHandler(Parse(R"({"e":"x.upd"})"));
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "after"}));

    calls.clear();
    controller.ProcessMessageHandler(Parse(R"({"e":"x.upd"})"));
    EXPECT_EQ(calls, (std::vector<std::string>{"after", "late"}));
}

// A listener owner that ends its listeners when it dies, as owners do.
class Window
{
public:
    Window(ServerController& controller, std::vector<std::string>& calls, std::string name)
        : _controller(controller), _calls(calls), _name(std::move(name))
    {
        controller.AddServerEventListener("x.upd", this, &Window::Handler);
        controller.AddServerEventListener("x.upd", this,
                                          [this](const Message&) { _calls.push_back(_name + ".fn"); });
    }
    ~Window() { _controller.RemoveAllServerEventListeners(this); }
    void Handler(const Message&) { _calls.push_back(_name); }

private:
    ServerController& _controller;
    std::vector<std::string>& _calls;
    std::string _name;
};

TEST_F(ServerControllerTest, AnOwnerThatEndsIsNotCalledByTheDispatchUnderWay)
{
    std::unique_ptr<Window> panel;
    controller.AddServerEventListener("x.upd",
                                      [&](const Message&)
                                      {
                                          calls.push_back("closer");
                                          panel.reset();
                                      });
    panel = std::make_unique<Window>(controller, calls, "panel");
    Window other(controller, calls, "other");

    controller.ProcessMessageHandler(Parse(R"({"e":"x.upd"})"));
    EXPECT_EQ(calls, (std::vector<std::string>{"closer", "other", "other.fn"}));
}

TEST_F(ServerControllerTest, ASubscribedListenerLastsAsLongAsItsToken)
{
    EventSubscription second;
    EventSubscription first = controller.SubscribeServerEvent("x.upd",
                                                              [&](const Message&)
                                                              {
                                                                  calls.push_back("first");
                                                                  second.Reset();
                                                              });
    second = controller.SubscribeServerEvent("x.upd", [&](const Message&) { calls.push_back("second"); });
    controller.ProcessMessageHandler(Parse(R"({"e":"x.upd"})"));
    first.Reset();
    controller.ProcessMessageHandler(Parse(R"({"e":"x.upd"})"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

    // A token may outlive its controller.
    EventSubscription late;
    {
        ServerController shortLived(nullptr);
        late = shortLived.SubscribeServerEvent("x.upd", [](const Message&) {});
        EXPECT_TRUE(late);
    }
    EXPECT_FALSE(late);
    late.Reset();
}

TEST_F(ServerControllerTest, RemovingTakesTheFirstEqualListener)
{
    Recorder a(calls, "a");
    Recorder b(calls, "b");
    controller.AddServerEventListener("x.upd", &a, &Recorder::Handler);
    controller.AddServerEventListener("x.upd", &b, &Recorder::Handler);
    controller.AddServerEventListener("x.upd", &a, &Recorder::Other);
    controller.AddServerEventListener("x.upd", &a, &Recorder::Handler);

    EXPECT_TRUE(controller.RemoveServerEventListener("x.upd", &a, &Recorder::Handler));
    EXPECT_FALSE(controller.RemoveServerEventListener("x.upd", &b, &Recorder::Other));
    EXPECT_FALSE(controller.RemoveServerEventListener("y.upd", &a, &Recorder::Handler));
    controller.ProcessMessageHandler(Parse(R"({"e":"x.upd"})"));

    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a.other", "a"}));
}

TEST_F(ServerControllerTest, PreBuildsTheRegisteredRecordByItsConstructor)
{
    controller.AddServerEventData<FromMessage>("m.add");
    controller.AddServerEventData<FromNode>("n.add");
    controller.AddServerEventData<FromNodeAndTime>("t.add");
    controller.AddServerEventData<NoSuitableConstructor>("none.add");
    controller.AddServerEventData<TwoPhaseRecord>("r.add");

    auto message = Parse(R"({"e":"m.add","v":7})");
    controller.PreProcessMessageHandler(message);
    ASSERT_NE(message->GetPreProcessData<FromMessage>(), nullptr);
    EXPECT_EQ(message->GetPreProcessData<FromMessage>()->value, 7);

    auto node = Parse(R"({"e":"n.add","v":8})");
    controller.PreProcessMessageHandler(node);
    EXPECT_EQ(node->GetPreProcessData<FromNode>()->value, 8);

    const SocketEventData::Clock::time_point given{std::chrono::seconds(1700000000)};
    auto timed = std::make_shared<SocketEventData>(SocketEventType::GameMessage,
                                                   SimpleJson::JSON::Parse(R"({"e":"t.add"})"), given);
    controller.PreProcessMessageHandler(timed);
    EXPECT_EQ(timed->GetPreProcessData<FromNodeAndTime>()->time, given);

    auto none = Parse(R"({"e":"none.add"})");
    controller.PreProcessMessageHandler(none);
    EXPECT_FALSE(none->PreProcessData.has_value());

    auto record = Parse(R"({"e":"r.add"})");
    controller.PreProcessMessageHandler(record);
    ASSERT_NE(record->GetPreProcessData<TwoPhaseRecord>(), nullptr);
    EXPECT_TRUE(record->GetPreProcessData<TwoPhaseRecord>()->initialised);

    auto unregistered = Parse(R"({"e":"M.ADD","v":7})");
    controller.PreProcessMessageHandler(unregistered);
    EXPECT_FALSE(unregistered->PreProcessData.has_value());
}

TEST_F(ServerControllerTest, TheLastRecordRegistrationOfANameWins)
{
    Recorder listener(calls, "listener");
    controller.AddServerEventListener<FromMessage>("x.add", &listener, &Recorder::Handler);
    controller.AddServerEventListener<FromNode>("x.add", &listener, &Recorder::Handler);

    auto message = Parse(R"({"e":"x.add","v":3})");
    controller.PreProcessMessageHandler(message);
    EXPECT_EQ(message->GetPreProcessData<FromNode>()->value, 3);
    EXPECT_THROW(message->GetPreProcessData<FromMessage>(), std::bad_any_cast);

    controller.ProcessMessageHandler(message);
    EXPECT_EQ(calls, (std::vector<std::string>{"listener", "listener"}));
}

TEST_F(ServerControllerTest, PluginListenersFollowTheCreationOrder)
{
    // The error plugin registered "act.err" when it was created, before anyone else.
    std::vector<std::string> order;
    controller.Error()->Error.Add([&](int32_t id) { order.push_back("plugin " + std::to_string(id)); });
    controller.AddServerEventListener("act.err", [&](const Message&) { order.push_back("later"); });

    controller.ProcessMessageHandler(Parse(R"({"e":"act.err","eid":12})"));
    EXPECT_EQ(order, (std::vector<std::string>{"plugin 12", "later"}));
}

TEST(ServerControllerLifetime, ClearsTheInstanceWhenDestroyed)
{
    {
        ServerController controller(nullptr);
        EXPECT_EQ(ServerController::Instance, &controller);
    }
    EXPECT_EQ(ServerController::Instance, nullptr);
}
}  // namespace

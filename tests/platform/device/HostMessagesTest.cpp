#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/device/HostMessages.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"

using Device::HostMessages;
using testing::ElementsAre;

namespace
{
std::vector<std::string> trace;

class Receiver : public Engine::Behaviour, public Device::IHostMessageReceiver
{
public:
    bool ReceiveHostMessage(std::string_view method, const std::string& data) override
    {
        if (method != "Ping")
            return false;
        trace.push_back("Ping:" + data);
        if (data == "again")
            HostMessages::Send("Receiver", "Ping", "next");
        return true;
    }

protected:
    void Update() override { trace.push_back("Update"); }
};

class HostMessagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        trace.clear();
        Engine::SceneObject::Create("Receiver")->AddComponent<Receiver>();
        _driver.RunFrames(1);  // past Start
        trace.clear();
    }

    TestSupport::FrameDriver _driver;
};
}  // namespace

TEST_F(HostMessagesTest, ArriveAtTheStartOfTheNextFrameInOrder)
{
    HostMessages::Send("Receiver", "Ping", "a");
    HostMessages::Send("Receiver", "Ping", "b");
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(HostMessages::PendingCount(), 2u);
    _driver.RunFrames(1);
    EXPECT_THAT(trace, ElementsAre("Ping:a", "Ping:b", "Update"));
    EXPECT_EQ(HostMessages::PendingCount(), 0u);
}

TEST_F(HostMessagesTest, MessagesSentWhileDeliveringWaitForTheNextFrame)
{
    HostMessages::Send("Receiver", "Ping", "again");
    _driver.RunFrames(1);
    EXPECT_THAT(trace, ElementsAre("Ping:again", "Update"));
    _driver.RunFrames(1);
    EXPECT_THAT(trace, ElementsAre("Ping:again", "Update", "Ping:next", "Update"));
}

TEST_F(HostMessagesTest, CallbacksKeepTheirPlaceAmongMessages)
{
    HostMessages::Send("Receiver", "Ping", "1");
    HostMessages::Post([] { trace.push_back("callback"); });
    HostMessages::Send("Receiver", "Ping", "2");
    _driver.RunFrames(1);
    EXPECT_THAT(trace, ElementsAre("Ping:1", "callback", "Ping:2", "Update"));
}

TEST_F(HostMessagesTest, UnknownObjectOrMethodIsLoggedAndDropped)
{
    TestSupport::LogCapture log;
    HostMessages::Send("Nobody", "Ping", "x");
    HostMessages::Send("Receiver", "Pong", "x");
    Engine::World::Find("Receiver")->SetActive(false);
    HostMessages::Send("Receiver", "Ping", "hidden");
    _driver.RunFrames(1);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no receiver for Nobody.Ping"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no receiver for Receiver.Pong"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no receiver for Receiver.Ping"));
}

TEST_F(HostMessagesTest, AFloodingHostIsBounded)
{
    TestSupport::LogCapture log;
    for (size_t i = 0; i < HostMessages::MaxPending; ++i)
        ASSERT_TRUE(HostMessages::Send("Receiver", "Ping", ""));
    EXPECT_FALSE(HostMessages::Send("Receiver", "Ping", "one too many"));
    EXPECT_EQ(HostMessages::PendingCount(), HostMessages::MaxPending);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "queue full"));
}

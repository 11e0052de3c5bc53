#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "net/JSON.h"
#include "net/JSONArray.h"
#include "net/JSONData.h"
#include "net/SocketEventData.h"
#include "support/LogCapture.h"

using Engine::LogType;
using Server::SocketEventData;
using Server::SocketEventType;
using SimpleJson::JSON;
using SimpleJson::JSONNodePtr;

namespace
{
std::shared_ptr<SocketEventData> Message(const char* text)
{
    return std::make_shared<SocketEventData>(SocketEventType::GameMessage, JSON::Parse(text));
}

struct Record
{
    int value = 0;
};

struct OtherRecord
{
};
}  // namespace

TEST(SocketEventData, TakesTheNameFromE)
{
    auto message = Message(R"({"e":"bld.upd","cid":5})");
    ASSERT_TRUE(message->ActionField.has_value());
    EXPECT_EQ(*message->ActionField, "bld.upd");
    EXPECT_EQ(message->Type, SocketEventType::GameMessage);

    EXPECT_FALSE(Message(R"({"cid":5})")->ActionField.has_value());
    EXPECT_FALSE(SocketEventData(SocketEventType::GameConnected).ActionField.has_value());
}

TEST(SocketEventData, AbsentKeysReadAsZeroAndLeaveTheMessageUnchanged)
{
    const std::string text = R"({"e":"x","a":1,"arr":[1],"obj":{"k":2}})";
    std::vector<std::shared_ptr<SocketEventData>> messages = {
        Message(text.c_str()),
        std::make_shared<SocketEventData>(SocketEventType::GameConnected),
        std::make_shared<SocketEventData>(SocketEventType::GameError,
                                          std::make_shared<SimpleJson::JSONData>("boom")),
        Message("[1,2]"),
    };
    for (const auto& message : messages)
    {
        const std::string before = message->Data() ? message->Data()->ToString() : "";
        for (const char* key : {"missing", ""})
        {
            EXPECT_EQ(message->GetInt(key), 0);
            EXPECT_EQ(message->GetLong(key), 0);
            EXPECT_EQ(message->GetFloat(key), 0.0f);
            EXPECT_EQ(message->GetDouble(key), 0.0);
            EXPECT_FALSE(message->GetBool(key));
            EXPECT_FALSE(message->GetString(key).has_value());
            EXPECT_EQ(message->GetArray(key), nullptr);
            EXPECT_EQ(message->GetNode(key), nullptr);
        }
        if (message->Data())
        {
            EXPECT_EQ(message->Data()->ToString(), before);
        }
    }
    EXPECT_EQ(messages[0]->Data()->Count(), 4);
}

TEST(SocketEventData, PresentKeysUseTheTypedReads)
{
    auto message = Message(R"({"e":"x","i":"12","l":5000000000,"d":1.25,"z":"0","t":true,"s":"txt","n":7,)"
                           R"("arr":[1,2],"obj":{"k":1}})");
    EXPECT_EQ(message->GetInt("i"), 12);
    EXPECT_EQ(message->GetLong("l"), 5000000000);
    EXPECT_EQ(message->GetDouble("d"), 1.25);
    EXPECT_EQ(message->GetFloat("d"), 1.25f);
    EXPECT_FALSE(message->GetBool("z"));
    EXPECT_TRUE(message->GetBool("t"));
    EXPECT_EQ(message->GetString("s"), "txt");
    EXPECT_EQ(message->GetString("n"), "7");
    EXPECT_EQ(message->GetString("obj"), "");

    auto array = message->GetArray("arr");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->Count(), 2);
    EXPECT_EQ(message->GetArray("s"), nullptr);
    EXPECT_EQ(message->GetNode("obj")->Count(), 1);
}

TEST(SocketEventData, TypedReadOfAContainerIsZeroAndLogged)
{
    TestSupport::LogCapture capture;
    auto message = Message(R"({"e":"x","obj":{"k":1},"arr":[1]})");
    EXPECT_EQ(message->GetInt("obj"), 0);
    EXPECT_FALSE(message->GetBool("arr"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "\"obj\""));
    EXPECT_EQ(message->Data()->ToString(), R"({"e":"x","obj":{"k":1},"arr":[1]})");
}

TEST(SocketEventData, SetDataRenamesTheMessage)
{
    SocketEventData data(SocketEventType::BalancerMessage);
    data.SetData(JSON::Parse(R"({"e":"usr.cue","r":true})"));
    EXPECT_EQ(data.ActionField, "usr.cue");
    EXPECT_TRUE(data.GetBool("r"));
}

TEST(SocketEventData, RecordsTheReceiveTime)
{
    const auto before = SocketEventData::Clock::now();
    SocketEventData data(SocketEventType::GameMessage);
    const auto after = SocketEventData::Clock::now();
    EXPECT_LE(before, data.ReceiveTime);
    EXPECT_LE(data.ReceiveTime, after);

    const SocketEventData::Clock::time_point given{std::chrono::seconds(1700000000)};
    EXPECT_EQ(SocketEventData(SocketEventType::GameMessage, nullptr, given).ReceiveTime, given);
}

TEST(SocketEventData, PreProcessDataIsTypedRecord)
{
    SocketEventData data(SocketEventType::GameMessage);
    EXPECT_EQ(data.GetPreProcessData<Record>(), nullptr);

    auto record = std::make_shared<Record>();
    record->value = 3;
    data.PreProcessData = record;
    EXPECT_EQ(data.GetPreProcessData<Record>(), record);
    EXPECT_THROW(data.GetPreProcessData<OtherRecord>(), std::bad_any_cast);

    data.PreProcessData = std::shared_ptr<Record>();
    EXPECT_EQ(data.GetPreProcessData<Record>(), nullptr);
}

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/JSON.h"
#include "net/ServerController.h"
#include "net/SocketEventData.h"
#include "server_plugins/ErrorPlugin.h"
#include "server_plugins/PopupPlugin.h"

namespace
{
using Server::ServerController;
using Server::SocketEventData;
using BanReason = Quorvel::Norveks::Server::API::User::BanReason;
using Message = std::shared_ptr<SocketEventData>;

Message Parse(const char* json)
{
    return std::make_shared<SocketEventData>(Server::SocketEventType::GameMessage,
                                             SimpleJson::JSON::Parse(json));
}

class ErrorAndPopupPluginTest : public testing::Test
{
protected:
    ServerController controller{nullptr};
};

TEST_F(ErrorAndPopupPluginTest, ErrorsCarryTheirIdOrZero)
{
    std::vector<int32_t> ids;
    controller.Error()->Error.Add([&](int32_t id) { ids.push_back(id); });
    controller.ProcessMessageHandler(Parse(R"({"e":"act.err","eid":1012})"));
    controller.ProcessMessageHandler(Parse(R"({"e":"act.err"})"));
    controller.ProcessMessageHandler(Parse(R"({"e":"act.err","eid":"1334"})"));
    controller.ProcessMessageHandler(Parse(R"({"e":"ACT.ERR","eid":5})"));
    EXPECT_EQ(ids, (std::vector<int32_t>{1012, 0, 1334}));
}

TEST_F(ErrorAndPopupPluginTest, BansCarryTheirReasonOrUndefined)
{
    std::vector<BanReason> reasons;
    controller.Error()->Banned.Add([&](BanReason reason) { reasons.push_back(reason); });
    controller.ProcessMessageHandler(Parse(R"({"e":"usr.ban","r":4})"));
    controller.ProcessMessageHandler(Parse(R"({"e":"usr.ban"})"));
    EXPECT_EQ(reasons, (std::vector<BanReason>{BanReason::Cheats, BanReason::Undefined}));
}

TEST_F(ErrorAndPopupPluginTest, PopupsPassOnTheReceivedMessageItself)
{
    std::vector<Message> notices;
    controller.Popup()->NotifyReceived.Add([&](const Message& data) { notices.push_back(data); });
    auto message = Parse(R"({"e":"pop.add","t":1})");
    controller.ProcessMessageHandler(message);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], message);
}
}  // namespace

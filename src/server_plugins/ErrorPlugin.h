#pragma once

#include <cstdint>

#include "platform/core/Event.h"
#include "server_plugins/BanReason.h"

namespace Server
{
class ServerController;

// Server errors and bans. Its "act.err" listener is registered before any wait's own, so Error
// is raised before the awaited command ends with an error.
class ErrorPlugin
{
public:
    using BanReason = Quorvel::Norveks::Server::API::User::BanReason;

    static constexpr const char* ErrorKey = "act.err";
    static constexpr const char* BannedKey = "usr.ban";

    explicit ErrorPlugin(ServerController& controller);
    // Ends its listeners, so that a dispatch under way does not call into it.
    ~ErrorPlugin();
    ErrorPlugin(const ErrorPlugin&) = delete;
    ErrorPlugin& operator=(const ErrorPlugin&) = delete;

    // The server's error id ("eid", 0 when absent).
    EventOf<ParameterHandler<int32_t>> Error;
    // The reason ("r", Undefined when absent).
    EventOf<ParameterHandler<BanReason>> Banned;

private:
    ServerController& _controller;
};
}  // namespace Server

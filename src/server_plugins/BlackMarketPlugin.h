#pragma once

namespace Server
{
class ServerController;

// Sends no commands and receives no messages.
class BlackMarketPlugin
{
public:
    explicit BlackMarketPlugin(ServerController& controller) { (void)controller; }
};
}  // namespace Server

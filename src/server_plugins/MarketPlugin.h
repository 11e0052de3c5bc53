#pragma once

namespace Server
{
class ServerController;

// Sends no commands and receives no messages.
class MarketPlugin
{
public:
    explicit MarketPlugin(ServerController& controller) { (void)controller; }
};
}  // namespace Server

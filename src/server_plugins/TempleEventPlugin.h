#pragma once

namespace Server
{
class ServerController;

// Sends no commands and receives no messages.
class TempleEventPlugin
{
public:
    explicit TempleEventPlugin(ServerController& controller) { (void)controller; }
};
}  // namespace Server

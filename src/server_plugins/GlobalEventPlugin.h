#pragma once

namespace Server
{
class ServerController;

// Sends no commands and receives no messages.
class GlobalEventPlugin
{
public:
    explicit GlobalEventPlugin(ServerController& controller) { (void)controller; }
};
}  // namespace Server

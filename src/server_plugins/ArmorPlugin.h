#pragma once

namespace Server
{
class ServerController;

// Sends no commands and receives no messages.
class ArmorPlugin
{
public:
    explicit ArmorPlugin(ServerController& controller) { (void)controller; }
};
}  // namespace Server

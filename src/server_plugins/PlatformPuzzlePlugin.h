#pragma once

#include "net/BasePlugin.h"

namespace Server::PlatformPuzzle
{
class PlatformPuzzlePlugin : public Server::BasePlugin
{
public:
    explicit PlatformPuzzlePlugin(Server::ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server::PlatformPuzzle

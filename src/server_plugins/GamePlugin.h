#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class GamePlugin : public BasePlugin
{
public:
    explicit GamePlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

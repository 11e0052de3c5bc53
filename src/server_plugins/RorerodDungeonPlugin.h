#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class RorerodDungeonPlugin : public BasePlugin
{
public:
    explicit RorerodDungeonPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

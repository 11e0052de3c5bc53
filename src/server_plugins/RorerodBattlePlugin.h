#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class RorerodBattlePlugin : public BasePlugin
{
public:
    explicit RorerodBattlePlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

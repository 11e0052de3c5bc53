#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class MultiBattlePassPlugin : public BasePlugin
{
public:
    explicit MultiBattlePassPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

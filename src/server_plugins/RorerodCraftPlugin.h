#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class RorerodCraftPlugin : public BasePlugin
{
public:
    explicit RorerodCraftPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

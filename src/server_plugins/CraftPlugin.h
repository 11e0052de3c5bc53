#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class CraftPlugin : public BasePlugin
{
public:
    explicit CraftPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

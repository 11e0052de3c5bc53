#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class BuildingPlugin : public BasePlugin
{
public:
    explicit BuildingPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class CityPlugin : public BasePlugin
{
public:
    explicit CityPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class UnitsImprovePlugin : public BasePlugin
{
public:
    explicit UnitsImprovePlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

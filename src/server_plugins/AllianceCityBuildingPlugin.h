#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class AllianceCityBuildingPlugin : public BasePlugin
{
public:
    explicit AllianceCityBuildingPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class AllianceCityTrapResearchPlugin : public BasePlugin
{
public:
    explicit AllianceCityTrapResearchPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

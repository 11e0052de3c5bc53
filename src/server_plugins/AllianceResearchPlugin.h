#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class AllianceResearchPlugin : public BasePlugin
{
public:
    explicit AllianceResearchPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

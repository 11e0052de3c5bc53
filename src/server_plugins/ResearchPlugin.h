#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class ResearchPlugin : public BasePlugin
{
public:
    explicit ResearchPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

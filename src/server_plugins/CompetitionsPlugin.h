#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class CompetitionsPlugin : public BasePlugin
{
public:
    explicit CompetitionsPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

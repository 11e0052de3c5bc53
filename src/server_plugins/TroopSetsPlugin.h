#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class TroopSetsPlugin : public BasePlugin
{
public:
    explicit TroopSetsPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

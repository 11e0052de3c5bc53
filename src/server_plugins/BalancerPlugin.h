#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class BalancerPlugin : public BasePlugin
{
public:
    explicit BalancerPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

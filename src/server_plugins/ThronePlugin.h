#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class ThronePlugin : public BasePlugin
{
public:
    explicit ThronePlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

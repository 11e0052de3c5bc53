#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class UnionSiegePlugin : public BasePlugin
{
public:
    explicit UnionSiegePlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

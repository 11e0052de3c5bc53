#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class AssaultPlugin : public BasePlugin
{
public:
    explicit AssaultPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

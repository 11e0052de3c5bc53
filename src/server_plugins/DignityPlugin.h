#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class DignityPlugin : public BasePlugin
{
public:
    explicit DignityPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

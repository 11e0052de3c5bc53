#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class MultiDignityPlugin : public BasePlugin
{
public:
    explicit MultiDignityPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

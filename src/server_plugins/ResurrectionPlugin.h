#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class ResurrectionPlugin : public BasePlugin
{
public:
    explicit ResurrectionPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

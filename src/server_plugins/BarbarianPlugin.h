#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class BarbarianPlugin : public BasePlugin
{
public:
    explicit BarbarianPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

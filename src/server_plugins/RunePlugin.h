#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class RunePlugin : public BasePlugin
{
public:
    explicit RunePlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

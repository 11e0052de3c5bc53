#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class GodsCupPlugin : public BasePlugin
{
public:
    explicit GodsCupPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

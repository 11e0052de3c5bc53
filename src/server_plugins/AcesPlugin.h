#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class AcesPlugin : public BasePlugin
{
public:
    explicit AcesPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

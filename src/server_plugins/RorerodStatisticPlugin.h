#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class RorerodStatisticPlugin : public BasePlugin
{
public:
    explicit RorerodStatisticPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

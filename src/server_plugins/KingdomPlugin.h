#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class KingdomPlugin : public BasePlugin
{
public:
    explicit KingdomPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

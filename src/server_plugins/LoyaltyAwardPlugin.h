#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class LoyaltyAwardPlugin : public BasePlugin
{
public:
    explicit LoyaltyAwardPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

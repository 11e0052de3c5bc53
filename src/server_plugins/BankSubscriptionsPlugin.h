#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class BankSubscriptionsPlugin : public BasePlugin
{
public:
    explicit BankSubscriptionsPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

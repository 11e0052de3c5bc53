#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class BankOffersPlugin : public BasePlugin
{
public:
    explicit BankOffersPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

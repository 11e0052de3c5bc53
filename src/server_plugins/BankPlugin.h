#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class BankPlugin : public BasePlugin
{
public:
    explicit BankPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

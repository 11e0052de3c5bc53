#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class UserPlugin : public BasePlugin
{
public:
    explicit UserPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

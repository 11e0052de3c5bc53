#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class BlackListPlugin : public BasePlugin
{
public:
    explicit BlackListPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

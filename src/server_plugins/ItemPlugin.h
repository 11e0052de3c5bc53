#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class ItemPlugin : public BasePlugin
{
public:
    explicit ItemPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class NewbieQuestsPlugin : public BasePlugin
{
public:
    explicit NewbieQuestsPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class ElderQuestsPlugin : public BasePlugin
{
public:
    explicit ElderQuestsPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

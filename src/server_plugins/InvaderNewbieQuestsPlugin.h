#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class InvaderNewbieQuestsPlugin : public BasePlugin
{
public:
    explicit InvaderNewbieQuestsPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

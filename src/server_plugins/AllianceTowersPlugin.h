#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class AllianceTowersPlugin : public BasePlugin
{
public:
    explicit AllianceTowersPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

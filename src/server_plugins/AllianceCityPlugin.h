#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class AllianceCityPlugin : public BasePlugin
{
public:
    explicit AllianceCityPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

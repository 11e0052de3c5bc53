#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class AlliancePlugin : public BasePlugin
{
public:
    explicit AlliancePlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class PrecalendarPlugin : public BasePlugin
{
public:
    explicit PrecalendarPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

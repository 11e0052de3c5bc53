#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class UnitPlugin : public BasePlugin
{
public:
    explicit UnitPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class TaskPlugin : public BasePlugin
{
public:
    explicit TaskPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class MarchPlugin : public BasePlugin
{
public:
    explicit MarchPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

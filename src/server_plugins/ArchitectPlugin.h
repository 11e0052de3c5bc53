#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class ArchitectPlugin : public BasePlugin
{
public:
    explicit ArchitectPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

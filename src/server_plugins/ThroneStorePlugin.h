#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class ThroneStorePlugin : public BasePlugin
{
public:
    explicit ThroneStorePlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

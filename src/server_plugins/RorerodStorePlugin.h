#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class RorerodStorePlugin : public BasePlugin
{
public:
    explicit RorerodStorePlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

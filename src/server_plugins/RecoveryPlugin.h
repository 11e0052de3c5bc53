#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class RecoveryPlugin : public BasePlugin
{
public:
    explicit RecoveryPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

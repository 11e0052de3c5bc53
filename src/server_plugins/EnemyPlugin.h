#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class EnemyPlugin : public BasePlugin
{
public:
    explicit EnemyPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

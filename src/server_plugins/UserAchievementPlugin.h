#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class UserAchievementPlugin : public BasePlugin
{
public:
    explicit UserAchievementPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class PushNotificationPlugin : public BasePlugin
{
public:
    explicit PushNotificationPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

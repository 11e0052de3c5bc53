#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class FacebookPlugin : public BasePlugin
{
public:
    explicit FacebookPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

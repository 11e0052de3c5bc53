#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class MeadMarchPlugin : public BasePlugin
{
public:
    explicit MeadMarchPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

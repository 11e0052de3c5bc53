#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class MeadMapPlugin : public BasePlugin
{
public:
    explicit MeadMapPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class HeroPlugin : public BasePlugin
{
public:
    explicit HeroPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class RorerodHeroPlugin : public BasePlugin
{
public:
    explicit RorerodHeroPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class MarchSkinPlugin : public BasePlugin
{
public:
    explicit MarchSkinPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

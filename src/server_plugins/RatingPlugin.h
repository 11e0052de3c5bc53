#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class RatingPlugin : public BasePlugin
{
public:
    explicit RatingPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

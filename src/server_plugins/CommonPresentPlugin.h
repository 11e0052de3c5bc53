#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class CommonPresentPlugin : public BasePlugin
{
public:
    explicit CommonPresentPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class NewsPlugin : public BasePlugin
{
public:
    explicit NewsPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class RorerodPlugin : public BasePlugin
{
public:
    explicit RorerodPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

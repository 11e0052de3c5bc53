#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class QCoinsPlugin : public BasePlugin
{
public:
    explicit QCoinsPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

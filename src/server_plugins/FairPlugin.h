#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class FairPlugin : public BasePlugin
{
public:
    explicit FairPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

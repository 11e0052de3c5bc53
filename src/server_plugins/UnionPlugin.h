#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class UnionPlugin : public BasePlugin
{
public:
    explicit UnionPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

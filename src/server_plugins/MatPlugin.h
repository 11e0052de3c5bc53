#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class MatPlugin : public BasePlugin
{
public:
    explicit MatPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

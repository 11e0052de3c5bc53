#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class ContactPlugin : public BasePlugin
{
public:
    explicit ContactPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

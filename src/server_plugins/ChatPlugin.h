#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class ChatPlugin : public BasePlugin
{
public:
    explicit ChatPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

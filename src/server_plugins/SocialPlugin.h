#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class SocialPlugin : public BasePlugin
{
public:
    explicit SocialPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class MailPlugin : public BasePlugin
{
public:
    explicit MailPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

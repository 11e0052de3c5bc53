#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class QuestPlugin : public BasePlugin
{
public:
    explicit QuestPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

class GoogleAchievementPlugin : public Server::BasePlugin
{
public:
    explicit GoogleAchievementPlugin(Server::ServerController& controller) : BasePlugin(controller) {}
};

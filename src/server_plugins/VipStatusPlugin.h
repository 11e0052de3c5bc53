#pragma once

#include "net/BasePlugin.h"

class VipStatusPlugin : public Server::BasePlugin
{
public:
    explicit VipStatusPlugin(Server::ServerController& controller) : BasePlugin(controller) {}
};

#pragma once

#include "net/BasePlugin.h"

class SpecialResearchPlugin : public Server::BasePlugin
{
public:
    explicit SpecialResearchPlugin(Server::ServerController& controller) : BasePlugin(controller) {}
};

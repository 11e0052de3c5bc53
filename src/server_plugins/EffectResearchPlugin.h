#pragma once

#include "net/BasePlugin.h"

class EffectResearchPlugin : public Server::BasePlugin
{
public:
    explicit EffectResearchPlugin(Server::ServerController& controller) : BasePlugin(controller) {}
};

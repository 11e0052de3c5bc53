#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class QuorvelSurveyPlugin : public BasePlugin
{
public:
    explicit QuorvelSurveyPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include "net/BasePlugin.h"

namespace Server
{
class CounselorPlugin : public BasePlugin
{
public:
    explicit CounselorPlugin(ServerController& controller) : BasePlugin(controller) {}
};
}  // namespace Server

#pragma once

#include <cstdint>

namespace Server
{
// What BasePlugin::Waiting reports about the awaited command.
enum class CommandWaitingType : int32_t
{
    Start = 0,
    End = 1,
    Error = 2,
};
}  // namespace Server

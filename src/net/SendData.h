#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/PluginID.h"

namespace HSServer
{
// One queued outgoing message.
struct SendData
{
    HSServer::PluginID PluginID = HSServer::PluginID::Authorization;
    std::vector<uint8_t> Data;
    // The same payload as text; only the overflow guard reads it.
    std::string DataString;
};
}  // namespace HSServer

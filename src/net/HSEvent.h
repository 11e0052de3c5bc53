#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace HSServer
{
enum class HSEventType : int32_t
{
    Connecting = 0,
    Connected = 1,
    Disconnected = 2,
    Message = 3,
    Error = 4,
};

// One notification of a connection to its owner.
struct HSEvent
{
    HSEventType Type = HSEventType::Connecting;
    // -1 for connection events; the frame's receiver byte for a message.
    int32_t PluginID = -1;
    // The payload after decompression; only for Message.
    std::vector<uint8_t> Message;
    // Only for Error.
    std::string ErrorText;
    // On Disconnected: the server closed the socket.
    bool ServerDisconnect = false;
};
}  // namespace HSServer

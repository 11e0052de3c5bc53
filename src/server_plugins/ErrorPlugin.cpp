#include "server_plugins/ErrorPlugin.h"

#include "net/MessageTable.h"
#include "net/SocketEventData.h"

namespace Server
{
ErrorPlugin::ErrorPlugin(ServerController& controller)
{
    MessageTable(controller, this)
        .Raise(ErrorKey, Error, [](const SocketEventData& data) { return data.GetInt("eid"); })
        .Raise(BannedKey, Banned,
               [](const SocketEventData& data) { return static_cast<BanReason>(data.GetInt("r")); });
}
}  // namespace Server

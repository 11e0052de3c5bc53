#include "server_plugins/ErrorPlugin.h"

#include "net/MessageTable.h"
#include "net/ServerController.h"
#include "net/SocketEventData.h"

namespace Server
{
ErrorPlugin::ErrorPlugin(ServerController& controller) : _controller(controller)
{
    MessageTable(controller, this)
        .Raise(ErrorKey, Error, [](const SocketEventData& data) { return data.GetInt("eid"); })
        .Raise(BannedKey, Banned,
               [](const SocketEventData& data) { return static_cast<BanReason>(data.GetInt("r")); });
}

ErrorPlugin::~ErrorPlugin()
{
    _controller.RemoveAllServerEventListeners(this);
}
}  // namespace Server

#include "server_plugins/PopupPlugin.h"

#include "net/MessageTable.h"
#include "net/ServerController.h"
#include "net/SocketEventData.h"

namespace Server
{
PopupPlugin::PopupPlugin(ServerController& controller) : _controller(controller)
{
    MessageTable(controller, this)
        .Raise(POPUP_ADD, NotifyReceived, [](const std::shared_ptr<SocketEventData>& data) { return data; });
}

PopupPlugin::~PopupPlugin()
{
    _controller.RemoveAllServerEventListeners(this);
}
}  // namespace Server

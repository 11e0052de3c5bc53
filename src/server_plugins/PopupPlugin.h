#pragma once

#include <memory>

#include "platform/core/Event.h"

namespace Server
{
class ServerController;
class SocketEventData;

// Popup notices ("pop.add"), passed on as received; the kingdom plugin's listener of the same
// name runs first.
class PopupPlugin
{
public:
    static constexpr const char* POPUP_ADD = "pop.add";

    explicit PopupPlugin(ServerController& controller);
    // Ends its listeners, so that a dispatch under way does not call into it.
    ~PopupPlugin();
    PopupPlugin(const PopupPlugin&) = delete;
    PopupPlugin& operator=(const PopupPlugin&) = delete;

    // The received message itself.
    EventOf<ParameterHandler<std::shared_ptr<SocketEventData>>> NotifyReceived;

private:
    ServerController& _controller;
};
}  // namespace Server

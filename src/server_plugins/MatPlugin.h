#pragma once

#include <memory>

#include "net/BasePlugin.h"
#include "platform/core/Event.h"
#include "platform/core/Handlers.h"

namespace Data
{
class MatData;
}

namespace Server
{
class SocketEventData;

// Marketing events ("usr.kms"): the first element of "evt" is raised as an added MatData.
class MatPlugin : public BasePlugin
{
public:
    static constexpr const char* MarketingEventsKey = "usr.kms";

    explicit MatPlugin(ServerController& controller);

    EventOf<UpdateHandler<std::shared_ptr<Data::MatData>>> MatEvent;

private:
    void MarketingEventsHandler(const std::shared_ptr<SocketEventData>& data);
};
}  // namespace Server

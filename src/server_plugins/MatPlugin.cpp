#include "server_plugins/MatPlugin.h"

#include "data/MatData.h"
#include "net/JSONArray.h"
#include "net/MessageTable.h"
#include "net/SocketEventData.h"

namespace Server
{
MatPlugin::MatPlugin(ServerController& controller) : BasePlugin(controller)
{
    MessageTable(controller, this).On(MarketingEventsKey, &MatPlugin::MarketingEventsHandler);
}

void MatPlugin::MarketingEventsHandler(const std::shared_ptr<SocketEventData>& data)
{
    const std::shared_ptr<SimpleJson::JSONArray> events = data->GetArray("evt");
    if (!events || events->Count() == 0 || MatEvent.Empty())
        return;
    MatEvent.Invoke(UpdateTypes::Add, Data::Make<Data::MatData>(events->Get(0)));
}
}  // namespace Server

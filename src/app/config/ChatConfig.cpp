/*
 * Answers how long a room must wait for each kind of message. Init fills the map of kinds once,
 * and GetRoomTimeouts then asks every stored kind; with no section in the file, both the map and
 * the answer are empty.
 */
#include "app/config/ChatConfig.h"

#include "app/config/UrlTemplate.h"

namespace Configs
{
int32_t ChatConfig::ChatTimeoutConfig::GetRoomTimeout(int32_t room) const
{
    if (!Enable())
        return 0;
    const std::shared_ptr<TextMap> timeouts = RoomTimeouts();
    if (!timeouts)
        return 0;
    return UrlTemplate::ParseInt(timeouts->Get(std::to_string(room))).value_or(0);
}

// The node is copied into the base, not moved, because _fromFile still has to test the original
// pointer.
ChatConfig::ChatConfig(SimpleJson::JSONNodePtr node)
    : BaseConfig(node), _fromFile(!SimpleJson::JSONNode::IsNull(node))
{
}

void ChatConfig::Init()
{
    BaseConfig::Init();
    if (!_fromFile)
        return;
    // A kind missing from the file gets a default section, which is disabled and so reports 0.
    _configs[ChatTimeoutType::Messages] = GetSection<ChatTimeoutConfig>(*this, "messages");
    _configs[ChatTimeoutType::SharedMessages] = GetSection<ChatTimeoutConfig>(*this, "share");
}

std::map<ChatConfig::ChatTimeoutType, int32_t> ChatConfig::GetRoomTimeouts(int32_t room) const
{
    std::map<ChatTimeoutType, int32_t> timeouts;
    for (const auto& [type, config] : _configs)
        timeouts[type] = config->GetRoomTimeout(room);
    return timeouts;
}
}  // namespace Configs

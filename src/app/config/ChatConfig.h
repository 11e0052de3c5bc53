#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <map>
#include "app/config/BaseConfig.h"
#include "data/DataField.h"

#include "app/config/TextMap.h"

namespace Configs
{
// Key "chat": per-room time-outs between messages.
class ChatConfig : public BaseConfig
{
public:
    enum class ChatTimeoutType : int32_t
    {
        Messages = 0,
        SharedMessages = 1,
    };

    // One time-out kind ("messages", "share").
    class ChatTimeoutConfig : public BaseConfig
    {
    public:
        using BaseConfig::BaseConfig;

        DATA_FIELD(bool, Enable, "enable")
        // Room number in decimal to seconds as text; null when the key is missing.
        DATA_RECORD(TextMap, RoomTimeouts, "timeouts")
        // Seconds for the room; 0 when disabled, unset or not a number.
        int32_t GetRoomTimeout(int32_t room) const;
    };

    // Both kinds are configured only when the section came from the file.
    explicit ChatConfig(SimpleJson::JSONNodePtr node);

    // The time-out of each configured kind for the room.
    std::map<ChatTimeoutType, int32_t> GetRoomTimeouts(int32_t room) const;

protected:
    void Init() override;

private:
    bool _fromFile;
    std::map<ChatTimeoutType, std::shared_ptr<ChatTimeoutConfig>> _configs;
};
}  // namespace Configs

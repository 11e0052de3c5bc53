#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <string_view>
#include <unordered_set>
#include "app/config/BaseConfig.h"
#include "data/DataField.h"

namespace Configs
{
// Key "server": the command send path.
class ServerHacksConfig : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    // No reader.
    CONFIG_FIELD(bool, IsSupportV480, "v480", true)
    // Commands the client must not send, from the list "ignoreToSend"; built on the first read.
    const std::unordered_set<std::string>& IgnoreToSendCommands() const;
    // Whether the command, in lower case, is in the set. Entries compare exactly, so only
    // lower-case entries can match. Runs for every outgoing command.
    bool IsIgnoreToSendCommand(std::string_view command) const;

private:
    mutable std::optional<std::unordered_set<std::string>> _ignoreToSendCommands;
};
}  // namespace Configs

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/BaseConfig.h"
#include "data/DataField.h"

namespace Configs
{
// Key "stronghold" of the configuration.
class StrongholdConfig : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    // The tower area manager does not animate bridges being allowed or disallowed.
    CONFIG_FIELD(bool, SkipBridgeAnimations, "skipBridgeAnimations", false)
    // The stronghold manager adds the sectors around visible towers to each sector request.
    CONFIG_FIELD(bool, SubscribeSpheredSectors, "subscribeSpheredSectors", true)
};
}  // namespace Configs

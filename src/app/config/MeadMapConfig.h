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
// Key "meadMap" inside "maps": march views of the mead map.
class MeadMapConfig : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    CONFIG_FIELD(bool, ActionMarchAnimationsEnabled, "actionMarchAnimations", true)
    // Seconds.
    CONFIG_FIELD(float, AttackMarchActionTime, "attackMarchActionTime", 2)
    CONFIG_FIELD(float, SpyMarchActionTime, "spyMarchActionTime", 2)
    CONFIG_FIELD(float, SafeMarchActionTime, "safeMarchActionTime", 1)
};
}  // namespace Configs

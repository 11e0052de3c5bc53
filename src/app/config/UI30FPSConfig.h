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
// Key "UI30FPS": the interface runs at 30 frames per second when enabled, else 60.
class UI30FPSConfig : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    CONFIG_FIELD(bool, Enabled, "enabled", false)
};
}  // namespace Configs

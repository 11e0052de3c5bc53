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
// Key "rorerod": the dungeon mode.
class RorerodConfig : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    // Minimum lifetime of the dungeon hero statistic cache (a 64-bit value read as 32 bits).
    int64_t HeroStatisticMinimumKeepSeconds() const
    {
        return ReadOr<int32_t>(*this, "heroStatisticMinimumKeepTime", 30);
    }
};
}  // namespace Configs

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
// Key "competitionCityReturnFix".
class CompetitionCityReturnFixConfig : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    // The return-fix manager exists only when true.
    CONFIG_FIELD(bool, Enabled, "enabled", false)
    // Seconds after which the manager checks that the city is back in an allowed kingdom.
    CONFIG_FIELD(int64_t, CheckCityDelay, "checkDelay", 10800)
};
}  // namespace Configs

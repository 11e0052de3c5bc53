#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/BaseConfig.h"
#include "app/config/KingdomMapConfig.h"
#include "app/config/MeadMapConfig.h"
#include "data/DataField.h"

namespace Configs
{
// Key "maps": the world map and its caches.
class MapsConfig : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    // The map-sector cache sends no further sector request once its counter reaches this.
    CONFIG_FIELD(int32_t, MaxSectorsRequestsCount, "maxSectorsRequests", 2)
    // Expiry of a cached sector and of a cached location.
    CONFIG_FIELD(int32_t, WorldLocationKeepSeconds, "worldLocationKeepSeconds", 30)
    CONFIG_FIELD(int32_t, KingdomStatisticValidMinutes, "kingdomStatValidMinutes", 10)
    int32_t KingdomStatisticValidSeconds() const { return KingdomStatisticValidMinutes() * 60; }
    CONFIG_FIELD(int32_t, KingdomMapDataValidMinutes, "kingdomMapDataValidMinutes", 10)
    int32_t KingdomMapDataValidSeconds() const { return KingdomMapDataValidMinutes() * 60; }
    CONFIG_SECTION(KingdomMapConfig, KingdomMap, "kingdomMap")
    CONFIG_SECTION(MeadMapConfig, MeadMap, "meadMap")
};
}  // namespace Configs

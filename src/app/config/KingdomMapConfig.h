#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <string_view>
#include "app/config/BaseConfig.h"
#include "data/DataField.h"

#include "app/config/MarchConfig.h"
#include "dictionary/records/KingdomSkinType.h"
#include "net/KingdomLocationsUpdateVariants.h"

namespace Configs
{
// Key "kingdomMap" inside "maps": per kingdom skin, how location updates are delivered.
class KingdomMapConfig : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    CONFIG_SECTION(MapConfig::MarchConfig, March, "march")

    // "locationUpdate_" + word + "_" + the skin number: locationUpdate_variant_2 for a throne.
    static std::string GetLocationUpdateKey(std::string_view word, DictionaryInfo::KingdomSkinType skin);

    // ImportantAndOtherNow when unset; the map-sector cache validates the value.
    ServerBuffers::KingdomLocationsUpdateVariants GetLocationsUpdateVariant(
        DictionaryInfo::KingdomSkinType skin) const;
    int32_t GetLocationUpdateDelayMilliseconds(DictionaryInfo::KingdomSkinType skin) const;
    bool IsRequestRespectSubscribedSector(DictionaryInfo::KingdomSkinType skin) const;
    // The key holds milliseconds; 0 when unset.
    double GetSubscriptionDelaySeconds(DictionaryInfo::KingdomSkinType skin) const;
};
}  // namespace Configs

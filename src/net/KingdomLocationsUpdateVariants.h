#pragma once

#include <cstdint>

namespace ServerBuffers
{
// How the map-sector cache delivers location updates of the current kingdom.
enum class KingdomLocationsUpdateVariants : int32_t
{
    Disabled = 0,
    ImportantAndOtherNow = 1,
    ImportantNowOtherEndOfFrame = 2,
    ImportantNowOtherDelayed = 3,
    ImportantAndOtherEndOfFrame = 4,
    ImportantEndOfFrameOtherDelayed = 5,
};
}  // namespace ServerBuffers

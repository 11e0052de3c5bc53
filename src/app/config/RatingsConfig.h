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
// Key "ratings": lifetimes of the rating caches.
class RatingsConfig : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    // 64-bit values that the file carries as 32-bit integers.
    int64_t SelfCacheKeepMinutes() const { return ReadOr<int32_t>(*this, "selfCacheKeepTime", 10); }
    int64_t SelfCacheKeepSeconds() const { return SelfCacheKeepMinutes() * 60; }
    int64_t GlobalUsersCacheKeepMinutes() const
    {
        return ReadOr<int32_t>(*this, "globalUsersCacheKeepTime", 10);
    }
    int64_t GlobalUsersCacheKeepSeconds() const { return GlobalUsersCacheKeepMinutes() * 60; }
};
}  // namespace Configs

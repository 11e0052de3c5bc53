#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/BaseConfig.h"
#include "app/config/GPPNotificationConfig.h"
#include "data/DataField.h"

namespace Configs
{
// Key "gpp": local notifications scheduled in some countries.
class GPPConfig : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    // Country codes where the notifications are scheduled; "all" matches every country.
    DATA_LIST(std::string, SupportedCountries, "country")
    // In order; positions count from 1.
    DATA_LIST(GPPNotificationConfig, Notifications, "notifications")
};
}  // namespace Configs

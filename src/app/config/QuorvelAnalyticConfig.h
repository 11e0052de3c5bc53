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
// Key "quorvel" inside "analytic": the client analytics.
class QuorvelAnalyticConfig : public Data::BaseData
{
public:
    using Data::BaseData::BaseData;

    // Start-up steps the preloader module does not report; null when the key is missing.
    CONFIG_OPTIONAL_LIST(int32_t, PreloaderDisabledSteps, "preloaderDisabledSteps")
};
}  // namespace Configs

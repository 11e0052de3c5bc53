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
// Key "firebase" inside "analytic": the outside analytics service.
class CloudAnalyticConfig : public Data::BaseData
{
public:
    using Data::BaseData::BaseData;

    // Start-up steps reported to the service; null when the key is missing (the tracker then
    // keeps its built-in list).
    CONFIG_OPTIONAL_LIST(int32_t, LoadTrackSteps, "loadTrackSteps")
};
}  // namespace Configs

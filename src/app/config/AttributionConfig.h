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
// Key "appsflyer": the attribution service starts and receives events only while enabled.
class AttributionConfig : public Data::BaseData
{
public:
    using Data::BaseData::BaseData;

    CONFIG_FIELD(bool, Enabled, "enabled", true)
};
}  // namespace Configs

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/BaseConfig.h"
#include "data/DataField.h"
#include "data/LocalizationContainerData.h"

namespace Configs
{
// One local notification of the "gpp" section.
class GPPNotificationConfig : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    DATA_FIELD(bool, Enabled, "enabled")
    // Minutes from scheduling to showing.
    DATA_FIELD(int32_t, Delay, "delayMin")
    // By language code; null when the key is missing.
    DATA_RECORD(Data::LocalizationContainerData, Titles, "title")
    DATA_RECORD(Data::LocalizationContainerData, Texts, "text")
};
}  // namespace Configs

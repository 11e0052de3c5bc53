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
// Key "texasLawFeature": the age rule of the offers.
class TexasLawFeature : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    CONFIG_FIELD(bool, Enabled, "enabled", false)
    CONFIG_FIELD(bool, IosEnabled, "iosEnabled", false)
    CONFIG_FIELD(bool, AndroidEnabled, "androidEnabled", false)
    bool EnabledForCurrentPlatform() const { return AndroidEnabled(); }
    // Age-rule notices also go to the crash-reporting service.
    CONFIG_FIELD(bool, CrashReportLogEnabled, "bugsnagLogEnabled", false)
    // A failed age-signal check lets the player continue.
    CONFIG_FIELD(bool, AndroidAllowOnError, "androidAllowOnError", false)
};
}  // namespace Configs

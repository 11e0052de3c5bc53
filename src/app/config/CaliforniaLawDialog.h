/*
 * A single switch over its own section; a missing key or section reads false, so it must be turned
 * on explicitly.
 */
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
// Key "californiaLawDialog": the pre-purchase alert.
class CaliforniaLawDialog : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    CONFIG_FIELD(bool, Enabled, "enabled", false)
};
}  // namespace Configs

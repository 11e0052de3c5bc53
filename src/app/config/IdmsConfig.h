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
// Key "idms": the bank offer sort service.
class IdmsConfig : public BaseConfig
{
public:
    using BaseConfig::BaseConfig;

    // The sort request runs only when this is true and Url is not empty.
    CONFIG_FIELD(bool, Enable, "enable", true)
    DATA_FIELD(std::string, Url, "url")
    // Milliseconds.
    CONFIG_FIELD(int32_t, SortingWaitTimeout, "sortingTimeout", 1000)
    CONFIG_FIELD(int32_t, WebRequestTimeout, "webTimeout", 2000)
};
}  // namespace Configs

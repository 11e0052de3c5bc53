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
// Key "survey": the survey service.
class QuorvelSurveyConfig : public Data::BaseData
{
public:
    using Data::BaseData::BaseData;

    CONFIG_FIELD(bool, Enabled, "enabled", true)
    // Milliseconds.
    DATA_FIELD(int32_t, Timeout, "timeout")
    DATA_FIELD(std::string, Url, "url")
    // Path of the latest-survey request, joined to Url.
    DATA_FIELD(std::string, GetLatestPollUrl, "latest-url")
};
}  // namespace Configs

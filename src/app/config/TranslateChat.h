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
// Key "translateChat": the translate button of chat and mail messages, for player ids
// strictly between MinID and MaxID.
class TranslateChat : public Data::BaseData
{
public:
    using Data::BaseData::BaseData;

    DATA_FIELD(bool, Enabled, "enabled")
    DATA_FIELD(int32_t, MaxID, "maxId")
    DATA_FIELD(int32_t, MinID, "minId")
};
}  // namespace Configs

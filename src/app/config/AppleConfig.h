/*
 * Two switches read straight from one JSON section; a key left out reads false, so an empty
 * section leaves both off.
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
// Key "apple": the tracking-permission dialog.
class AppleConfig : public Data::BaseData
{
public:
    using Data::BaseData::BaseData;

    DATA_FIELD(bool, AllowIDFARequest, "idfaRequest")
    DATA_FIELD(bool, ShowCustomIDFADialog, "showCustomIDFADialog")
};
}  // namespace Configs

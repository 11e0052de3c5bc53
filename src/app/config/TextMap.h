#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <string_view>
#include "app/config/BaseConfig.h"
#include "data/DataField.h"

namespace Configs
{
// A configuration object read as a map from names to texts.
class TextMap : public Data::BaseData
{
public:
    using Data::BaseData::BaseData;

    // The text under the name, or the empty text.
    std::string Get(std::string_view name) const { return GetCachedString(name); }
    bool ContainsKey(std::string_view name) const { return Contains(name); }
};
}  // namespace Configs

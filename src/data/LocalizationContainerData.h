#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/BaseData.h"

namespace Data
{
// One text in several languages: an object keyed by language code, or a list whose items are
// {"l": code, "t": text} or a one-key object {code: text}.
class LocalizationContainerData : public BaseData
{
public:
    using BaseData::BaseData;

    // The text for the language code: for an object, the text under the code or the empty
    // text; for a list, the text of the first matching item, or nothing.
    std::optional<std::string> Get(std::string_view language) const;
};
}  // namespace Data

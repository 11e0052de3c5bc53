#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "dictionary/records/ApiEnums.h"
#include "dictionary/tables/TableStubSerializer.h"

namespace DictionaryInfo
{
// The pairs of the entry "unitTypesImproveIcons". Their forms come with that table; until then it reads and
// writes nothing.
class UnitTypeImproveIconsSerializer : public TableStubSerializer<std::pair<Api::UnitType, std::string>>
{
public:
    std::string_view TypeName() const override { return "UnitTypeImproveIconsSerializer"; }
};
}  // namespace DictionaryInfo

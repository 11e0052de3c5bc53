#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "dictionary/records/ApiEnums.h"
#include "dictionary/tables/TableStubSerializer.h"

namespace DictionaryInfo
{
// The pairs of the entry "unitsImprovesPriceRatios". Their forms come with that table; until then it reads
// and writes nothing.
class UnitImproveRatiosSerializer : public TableStubSerializer<std::pair<int32_t, double>>
{
public:
    std::string_view TypeName() const override { return "UnitImproveRatiosSerializer"; }
};
}  // namespace DictionaryInfo

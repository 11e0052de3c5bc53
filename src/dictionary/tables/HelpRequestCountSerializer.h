#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "dictionary/records/ApiEnums.h"
#include "dictionary/tables/TableStubSerializer.h"

namespace DictionaryInfo
{
// The pairs of the entry "helpRequestCount". Their forms come with that table; until then it reads and
// writes nothing.
class HelpRequestCountSerializer : public TableStubSerializer<std::pair<int32_t, int32_t>>
{
public:
    std::string_view TypeName() const override { return "HelpRequestCountSerializer"; }
};
}  // namespace DictionaryInfo

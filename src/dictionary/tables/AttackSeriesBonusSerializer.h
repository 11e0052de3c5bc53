#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "dictionary/records/ApiEnums.h"
#include "dictionary/tables/TableStubSerializer.h"

namespace DictionaryInfo
{
// The pairs of the entry "attackSeriesBonuses". Their forms come with that table; until then it reads and
// writes nothing.
class AttackSeriesBonusSerializer : public TableStubSerializer<std::pair<int32_t, float>>
{
public:
    std::string_view TypeName() const override { return "AttackSeriesBonusSerializer"; }
};
}  // namespace DictionaryInfo

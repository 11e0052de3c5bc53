#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "dictionary/records/ApiEnums.h"
#include "dictionary/tables/TableStubSerializer.h"

namespace DictionaryInfo
{
// The pairs of the entry "protectionsUrl". Their forms come with that table; until then it reads and
// writes nothing.
class ProtectionIconSerializer : public TableStubSerializer<std::pair<Api::ProtectionType, std::string>>
{
public:
    std::string_view TypeName() const override { return "ProtectionIconSerializer"; }
};
}  // namespace DictionaryInfo

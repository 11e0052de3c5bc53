#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "dictionary/records/ApiEnums.h"
#include "dictionary/tables/TableStubSerializer.h"
#include "net/SpecialSkillCategory.h"

namespace DictionaryInfo
{
// The pairs of the entry "specialSkillCategoryIcons". Their forms come with that table; until then it reads
// and writes nothing.
class SpecialResearchIconsSerializer
    : public TableStubSerializer<
          std::pair<::Quorvel::Norveks::Server::API::SpecialSkills::SpecialSkillCategory, std::string>>
{
public:
    std::string_view TypeName() const override { return "SpecialResearchIconsSerializer"; }
};
}  // namespace DictionaryInfo

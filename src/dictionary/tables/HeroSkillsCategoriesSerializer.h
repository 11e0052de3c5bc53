#pragma once

#include <memory>
#include <string_view>

#include "dictionary/records/ApiEnums.h"
#include "dictionary/serialization/OrderedMap.h"
#include "dictionary/tables/TableStubSerializer.h"

namespace DictionaryInfo
{
// The one object of the entry "skillCategories": the category of each hero skill type. Its forms
// come with the hero tables; until then it reads and writes nothing and gives an empty table.
class HeroSkillsCategoriesSerializer
    : public TableStubSerializer<
          std::shared_ptr<const Serialization::OrderedMap<Api::HeroSkillsType, Api::HeroSkillCategory>>>
{
public:
    std::string_view TypeName() const override { return "HeroSkillsCategoriesSerializer"; }
};
}  // namespace DictionaryInfo

#pragma once

#include <memory>
#include <string_view>

#include "dictionary/tables/TableStubSerializer.h"

namespace DictionaryInfo::PlatformPuzzle
{
// The one object of the entry "platformPuzzle". Its fields and forms come with that entry's
// own records; until then it is empty.
class PlatformPuzzle
{
public:
    class Serializer : public TableStubSerializer<std::shared_ptr<PlatformPuzzle>>
    {
    public:
        std::string_view TypeName() const override { return "Serializer"; }
    };
};
}  // namespace DictionaryInfo::PlatformPuzzle

#pragma once

#include <memory>
#include <string_view>

#include "dictionary/tables/TableStubSerializer.h"

namespace DictionaryInfo
{
// The one object of the entry "initAllianceCities". Its fields and forms come with that entry's
// own records; until then it is empty.
class AllianceCity
{
public:
    class Serializer : public TableStubSerializer<std::shared_ptr<AllianceCity>>
    {
    public:
        std::string_view TypeName() const override { return "Serializer"; }
    };
};
}  // namespace DictionaryInfo

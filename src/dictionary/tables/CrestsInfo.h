#pragma once

#include <memory>
#include <string_view>

#include "dictionary/tables/TableStubSerializer.h"

namespace DictionaryInfo::Crests
{
// The one object of the entry "allianceCrestParts". Its fields and forms come with that entry's
// own records; until then it is empty.
class CrestsInfo
{
public:
    class Serializer : public TableStubSerializer<std::shared_ptr<CrestsInfo>>
    {
    public:
        std::string_view TypeName() const override { return "Serializer"; }
    };
};
}  // namespace DictionaryInfo::Crests

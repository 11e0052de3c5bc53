#pragma once

#include <cstdint>

#include "dictionary/serialization/SerializableRecord.h"
#include "dictionary/tables/TableStubSerializer.h"

namespace DictionaryInfo
{
// A record of "quests". Its fields and forms come with the table's own records; until then it
// reads and writes nothing.
class QuestBase : public ISerializable
{
public:
    class Serializer : public TableStubSerializer<std::shared_ptr<QuestBase>>
    {
    public:
        std::string_view TypeName() const override { return "Serializer"; }
    };

    int32_t Id = 0;

    template <class V>
    void Describe(V&)
    {
    }
    SERIALIZABLE_RECORD(QuestBase)
};
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>

#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// A record of "newbieQuestCheckPoints". Its fields and forms come with the table's own records; until then it
// reads and writes nothing.
class NewbieQuestCheckPoint : public ISerializable
{
public:
    int32_t Id = 0;

    template <class V>
    void Describe(V&)
    {
    }
    SERIALIZABLE_RECORD(NewbieQuestCheckPoint)
};
}  // namespace DictionaryInfo

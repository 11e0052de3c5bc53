#pragma once

#include <cstdint>

#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// A record of "allianceTowers". Its fields and forms come with the table's own records; until then it
// reads and writes nothing.
class AllianceTower : public ISerializable
{
public:
    int32_t Id = 0;

    template <class V>
    void Describe(V&)
    {
    }
    SERIALIZABLE_RECORD(AllianceTower)
};
}  // namespace DictionaryInfo

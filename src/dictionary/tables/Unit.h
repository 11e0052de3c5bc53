#pragma once

#include <cstdint>

#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// A record of "units". Its fields and forms come with the table's own records; until then it
// reads and writes nothing.
class Unit : public ISerializable
{
public:
    int32_t Id = 0;

    template <class V>
    void Describe(V&)
    {
    }
    SERIALIZABLE_RECORD(Unit)
};
}  // namespace DictionaryInfo

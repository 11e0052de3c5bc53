#pragma once

#include <cstdint>

#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// A record of "gameAchievements". Its fields and forms come with the table's own records; until then it
// reads and writes nothing.
class UserAchievement : public ISerializable
{
public:
    int32_t Id = 0;

    template <class V>
    void Describe(V&)
    {
    }
    SERIALIZABLE_RECORD(UserAchievement)
};
}  // namespace DictionaryInfo

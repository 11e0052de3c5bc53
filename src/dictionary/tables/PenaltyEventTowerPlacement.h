#pragma once

#include <cstdint>

#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo::Competitions::Penalty
{
// A record of "penaltyEventTowerPlacements". Its fields and forms come with the table's own records; until
// then it reads and writes nothing.
class PenaltyEventTowerPlacement : public ISerializable
{
public:
    int32_t Id = 0;

    template <class V>
    void Describe(V&)
    {
    }
    SERIALIZABLE_RECORD(PenaltyEventTowerPlacement)
};
}  // namespace DictionaryInfo::Competitions::Penalty

#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A quest's power shown as a present. Built in code only, never read: its type stays Undefined,
// which no reader accepts, so award lists leave it out when they are written.
class PowerAward : public AwardBase
{
public:
    PowerAward() = default;
    explicit PowerAward(int64_t power) { SetAmounts(power, static_cast<double>(power)); }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "");
    }
    SERIALIZABLE_RECORD(PowerAward)
};
}  // namespace DictionaryInfo

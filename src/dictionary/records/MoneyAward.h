/*
 * Adds only the present type and the JSON key "money" to the base award, whose amount is a double
 * kind.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// An amount of money.
class MoneyAward : public AwardBase
{
public:
    MoneyAward() : AwardBase(Api::PresentType::Money) {}

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "money");
    }
    SERIALIZABLE_RECORD(MoneyAward)
};
}  // namespace DictionaryInfo

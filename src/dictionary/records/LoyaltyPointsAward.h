/*
 * Adds only the present type and the JSON key "loyaltyPoints" to the base award;
 * IPresent::IsDoubleValue counts this kind among the double amounts.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// Loyalty points.
class LoyaltyPointsAward : public AwardBase
{
public:
    LoyaltyPointsAward() : AwardBase(Api::PresentType::LoyaltyPoints) {}

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "loyaltyPoints");
    }
    SERIALIZABLE_RECORD(LoyaltyPointsAward)
};
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// VIP points.
class VipAward : public AwardBase
{
public:
    VipAward() : AwardBase(Api::PresentType::VipPoints) {}

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "vipPoints");
    }
    SERIALIZABLE_RECORD(VipAward)
};
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// Experience points of a hero; a counselor's copy is made in memory only.
class XpAward : public AwardBase
{
public:
    XpAward() : AwardBase(Api::PresentType::Xp) {}
    // A copy of another award's amounts for the given hero type.
    XpAward(const AwardBase& other, Api::HeroType heroType) : XpAward()
    {
        CopyAmounts(other);
        HeroType = heroType;
    }

    bool IsCounselor() const override { return HeroType == Api::HeroType::Counselor; }

    // Hero after reading; the counselor copy of an award list has Counselor.
    Api::HeroType HeroType = Api::HeroType::Undefined;

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "xp");
        if constexpr (V::IsReading)
            HeroType = Api::HeroType::Hero;
    }
    SERIALIZABLE_RECORD(XpAward)
};
}  // namespace DictionaryInfo

/*
 * Pairs the base award's amount, keyed "level" in JSON, with a skin id.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A hero skin; the amount is its level.
class HeroSkinAward : public AwardBase
{
public:
    HeroSkinAward() : AwardBase(Api::PresentType::HeroSkin) {}

    int32_t SkinId() const override { return _skinId; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "level");
        // Described after the base fields; the binary form depends on this order and gives the id
        // an int16.
        v.Int(_skinId, Serialization::Form::I16, "skinId", "SkinId");
    }
    SERIALIZABLE_RECORD(HeroSkinAward)

private:
    int32_t _skinId = 0;
};
}  // namespace DictionaryInfo

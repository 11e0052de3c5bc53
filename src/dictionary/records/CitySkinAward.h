#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A city skin; the amount is its level.
class CitySkinAward : public AwardBase
{
public:
    CitySkinAward() : AwardBase(Api::PresentType::CitySkin) {}

    int32_t SkinId() const override { return _skinId; }
    // The low 32 bits of the amount.
    int32_t Level() const override
    {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(Value())));
    }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "l");
        v.Int(_skinId, Serialization::Form::I16, "skinId", "SkinId");
    }
    SERIALIZABLE_RECORD(CitySkinAward)

private:
    int32_t _skinId = 0;
};
}  // namespace DictionaryInfo

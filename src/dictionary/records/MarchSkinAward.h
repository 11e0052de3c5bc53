#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A march skin and its level (the JSON form reads "l" as both amount and level).
class MarchSkinAward : public AwardBase
{
public:
    MarchSkinAward() : AwardBase(Api::PresentType::MarchSkin) {}

    int32_t SkinId() const override { return _skinId; }
    int32_t Level() const override { return _level; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "l");
        v.Int(_skinId, Serialization::Form::I16, "skinId", "SkinId");
        v.Int(_level, Serialization::Form::I16, "l", "Level");
    }
    SERIALIZABLE_RECORD(MarchSkinAward)

private:
    int32_t _skinId = 0;
    int32_t _level = 0;
};
}  // namespace DictionaryInfo

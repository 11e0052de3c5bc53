#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A count of runes of one type and quality.
class RuneAward : public AwardBase
{
public:
    RuneAward() : AwardBase(Api::PresentType::Rune) {}

    int32_t RuneType() const override { return _runeType; }
    Api::MaterialClassType MaterialClassType() const override { return _materialClassType; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "count");
        v.Int(_runeType, Serialization::Form::I32, "r", "RuneType");
        v.Int(_materialClassType, Serialization::Form::U8, "c", "MaterialClassType");
    }
    SERIALIZABLE_RECORD(RuneAward)

private:
    int32_t _runeType = 0;
    Api::MaterialClassType _materialClassType{};
};
}  // namespace DictionaryInfo

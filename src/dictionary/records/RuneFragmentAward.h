#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A count of rune fragments.
class RuneFragmentAward : public AwardBase
{
public:
    RuneFragmentAward() : AwardBase(Api::PresentType::RuneFragment) {}

    int32_t RuneFragmentType() const override { return _runeFragmentType; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "count");
        v.Int(_runeFragmentType, Serialization::Form::I32, "f", "RuneFragmentType");
    }
    SERIALIZABLE_RECORD(RuneFragmentAward)

private:
    int32_t _runeFragmentType = 0;
};
}  // namespace DictionaryInfo

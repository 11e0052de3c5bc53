#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A pass, for the duration given as the amount.
class PassAward : public AwardBase
{
public:
    PassAward() : AwardBase(Api::PresentType::Pass) {}

    int32_t PassId() const override { return _passId; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "duration");
        v.Int(_passId, Serialization::Form::I32, "pi", "PassId");
    }
    SERIALIZABLE_RECORD(PassAward)

private:
    int32_t _passId = 0;
};
}  // namespace DictionaryInfo

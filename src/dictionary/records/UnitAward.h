#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A count of units.
class UnitAward : public AwardBase
{
public:
    UnitAward() : AwardBase(Api::PresentType::Unit) {}

    Api::UnitId UnitId() const override { return _unitId; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "count");
        v.Int(_unitId, Serialization::Form::U8, "unitId", "UnitId");
    }
    SERIALIZABLE_RECORD(UnitAward)

private:
    Api::UnitId _unitId{};
};
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// Valor points.
class ValorPointsAward : public AwardBase
{
public:
    ValorPointsAward() : AwardBase(Api::PresentType::ValorPoints) {}

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "valorPoints");
    }
    SERIALIZABLE_RECORD(ValorPointsAward)
};
}  // namespace DictionaryInfo

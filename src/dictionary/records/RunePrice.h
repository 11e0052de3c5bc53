#pragma once

#include <string>

#include "dictionary/records/StonePrice.h"

namespace DictionaryInfo
{
// Runes of one type and quality.
class RunePrice : public StonePrice
{
public:
    RunePrice() : StonePrice(Api::PriceType::Rune) {}

    std::string ToString() const override;

    template <class V>
    void Describe(V& v)
    {
        StonePrice::Describe(v, "r");
    }
    SERIALIZABLE_RECORD(RunePrice)
};
}  // namespace DictionaryInfo

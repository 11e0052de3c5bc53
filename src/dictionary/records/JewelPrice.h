/*
 * Fixes a stone price to the Jewelry type and passes "j" to the base's Describe, which handles the
 * fields.
 */
#pragma once

#include <string>

#include "dictionary/records/StonePrice.h"

namespace DictionaryInfo
{
// Jewels of one type and quality.
class JewelPrice : public StonePrice
{
public:
    JewelPrice() : StonePrice(Api::PriceType::Jewelry) {}

    std::string ToString() const override;

    template <class V>
    void Describe(V& v)
    {
        StonePrice::Describe(v, "j");
    }
    SERIALIZABLE_RECORD(JewelPrice)
};
}  // namespace DictionaryInfo

/*
 * Fixes the price type to Money and adds no field, so its serialized form is that of the base
 * price.
 */
#pragma once

#include <string>

#include "dictionary/records/PriceBase.h"

namespace DictionaryInfo
{
// An amount of money.
class MoneyPrice : public PriceBase
{
public:
    MoneyPrice() : PriceBase(Api::PriceType::Money) {}

    std::string ToString() const override;

    template <class V>
    void Describe(V& v)
    {
        PriceBase::Describe(v);
    }
    SERIALIZABLE_RECORD(MoneyPrice)
};
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>
#include <string>

#include "dictionary/records/PriceBase.h"

namespace DictionaryInfo
{
// Pieces of an item, from the player's inventory or, under its own code, the alliance's.
class ItemPrice : public PriceBase
{
public:
    ItemPrice() : PriceBase(Api::PriceType::Item) {}

    int32_t ItemId = 0;

    std::string ToString() const override;

    template <class V>
    void Describe(V& v)
    {
        PriceBase::Describe(v);
        v.Int(ItemId, Serialization::Form::I16, "i", "ItemId");
    }
    SERIALIZABLE_RECORD(ItemPrice)
};
}  // namespace DictionaryInfo

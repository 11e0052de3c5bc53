/*
 * Adds an item id to the base award's amount; IPresent::IsPresentsAggregatable compares this id to
 * decide whether two item awards can be summed.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A count of one item.
class ItemAward : public AwardBase
{
public:
    ItemAward() : AwardBase(Api::PresentType::Item) {}

    int32_t ItemId() const override { return _itemId; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "count");
        v.Int(_itemId, Serialization::Form::I16, "i", "ItemId");
    }
    SERIALIZABLE_RECORD(ItemAward)

private:
    int32_t _itemId = 0;
};
}  // namespace DictionaryInfo

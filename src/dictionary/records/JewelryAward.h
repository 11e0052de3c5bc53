/*
 * Adds a jewel type and a quality to the base award's amount. IPresent::IsPresentsAggregatable
 * compares both, so jewels of one type in different qualities are not summed.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A count of jewels of one type and quality.
class JewelryAward : public AwardBase
{
public:
    JewelryAward() : AwardBase(Api::PresentType::Jewelry) {}

    int32_t JewelryType() const override { return _jewelryType; }
    Api::MaterialClassType MaterialClassType() const override { return _materialClassType; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "count");
        v.Int(_jewelryType, Serialization::Form::I32, "j", "JewelryType");
        // Takes one byte after the int32 jewel type; swapping the two calls would change the
        // binary layout.
        v.Int(_materialClassType, Serialization::Form::U8, "c", "MaterialClassType");
    }
    SERIALIZABLE_RECORD(JewelryAward)

private:
    int32_t _jewelryType = 0;
    Api::MaterialClassType _materialClassType{};
};
}  // namespace DictionaryInfo

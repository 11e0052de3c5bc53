#pragma once

#include <cstdint>
#include <string_view>

#include "dictionary/records/PriceBase.h"

namespace DictionaryInfo
{
// Stones of one type and quality: the base of jewel and rune prices, never a kind of its own.
// The stone type comes first in both forms; its JSON key is the kind's.
class StonePrice : public PriceBase
{
public:
    Api::MaterialClassType ClassType = Api::MaterialClassType::Undefined;
    int32_t StoneType = 0;

protected:
    using PriceBase::PriceBase;

    template <class V>
    void Describe(V& v, std::string_view stoneTypeKey)
    {
        PriceBase::Describe(v);
        v.Int(StoneType, Serialization::Form::U8, stoneTypeKey, "StoneType");
        v.Int(ClassType, Serialization::Form::U8, "c", "ClassType");
    }
};
}  // namespace DictionaryInfo

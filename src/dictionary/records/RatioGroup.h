#pragma once

#include <cstdint>
#include <memory>

#include "dictionary/records/RatioCollection.h"
#include "dictionary/serialization/OrderedMap.h"
#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// The price multipliers of a group of special-research categories, one collection per ratio
// level.
class RatioGroup : public ISerializable
{
public:
    int32_t Id = 0;
    Serialization::OrderedMap<int32_t, std::shared_ptr<RatioCollection>> Ratios;

    template <class V>
    void Describe(V& v)
    {
        v.Int(Id, Serialization::Form::U8, "_id", "Id");
        v.Entities(Ratios, Serialization::Form::U8, "ratios", "Ratios");
    }
    SERIALIZABLE_RECORD(RatioGroup)
};
}  // namespace DictionaryInfo

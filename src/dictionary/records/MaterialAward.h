/*
 * Adds a material id and a quality to the base award's amount. IPresent::IsPresentsAggregatable
 * compares both before two such awards may be summed.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A count of a material of one quality.
class MaterialAward : public AwardBase
{
public:
    MaterialAward() : AwardBase(Api::PresentType::Material) {}

    int32_t MaterialId() const override { return _materialId; }
    Api::MaterialClassType MaterialClassType() const override { return _materialClassType; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "count");
        v.Int(_materialId, Serialization::Form::I32, "m", "MaterialId");
        // The quality takes one byte after the int32 id; the order of these calls sets the binary
        // layout.
        v.Int(_materialClassType, Serialization::Form::U8, "c", "MaterialClassType");
    }
    SERIALIZABLE_RECORD(MaterialAward)

private:
    int32_t _materialId = 0;
    Api::MaterialClassType _materialClassType{};
};
}  // namespace DictionaryInfo

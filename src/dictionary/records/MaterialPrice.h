/*
 * Extends the base price with a material id and a quality, both described after the base fields.
 */
#pragma once

#include <cstdint>
#include <string>

#include "dictionary/records/PriceBase.h"

namespace DictionaryInfo
{
// Pieces of a material of one quality.
class MaterialPrice : public PriceBase
{
public:
    MaterialPrice() : PriceBase(Api::PriceType::Material) {}

    int32_t MaterialId = 0;
    // Stays Undefined until a record is read or a caller sets it.
    Api::MaterialClassType Class = Api::MaterialClassType::Undefined;

    std::string ToString() const override;

    template <class V>
    void Describe(V& v)
    {
        PriceBase::Describe(v);
        v.Int(MaterialId, Serialization::Form::I32, "m", "MaterialId");
        // One byte in the binary form, following the int32 id.
        v.Int(Class, Serialization::Form::U8, "c", "Class");
    }
    SERIALIZABLE_RECORD(MaterialPrice)
};
}  // namespace DictionaryInfo

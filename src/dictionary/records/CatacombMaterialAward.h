/*
 * Describes a material award of the dungeon mode: the base's type code and count, then a one-byte
 * material id. The leading "::" on base names is needed, because a plain DictionaryInfo would mean
 * the enclosing Rorerod namespace here.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace Rorerod::DictionaryInfo
{
namespace Api = ::DictionaryInfo::Api;

// A material of the dungeon mode.
class CatacombMaterialAward : public ::DictionaryInfo::AwardBase
{
public:
    CatacombMaterialAward() : ::DictionaryInfo::AwardBase(Api::PresentType::CatacombMaterial) {}

    int32_t MaterialId() const override { return _materialId; }

    template <class V>
    void Describe(V& v)
    {
        ::DictionaryInfo::AwardBase::Describe(v, "count");
        v.Int(_materialId, Serialization::Form::U8, "materialId", "MaterialId");
    }
    SERIALIZABLE_RECORD_AS(CatacombMaterialAward, "Rorerod.CatacombMaterialAward")

private:
    int32_t _materialId = 0;
};
}  // namespace Rorerod::DictionaryInfo

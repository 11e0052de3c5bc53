/*
 * Describes an armor award of the dungeon mode. The base handles the type code and the count, then
 * the armor id follows.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace Rorerod::DictionaryInfo
{
namespace Api = ::DictionaryInfo::Api;

// An armor piece of the dungeon mode.
class CatacombArmorAward : public ::DictionaryInfo::AwardBase
{
public:
    CatacombArmorAward() : ::DictionaryInfo::AwardBase(Api::PresentType::CatacombArmor) {}

    int32_t ArmorId() const override { return _armorId; }

    template <class V>
    void Describe(V& v)
    {
        ::DictionaryInfo::AwardBase::Describe(v, "count");
        // This id takes one byte in the binary form, unlike the four bytes of the id in the main
        // game's ArmorAward.
        v.Int(_armorId, Serialization::Form::U8, "armorId", "ArmorId");
    }
    SERIALIZABLE_RECORD_AS(CatacombArmorAward, "Rorerod.CatacombArmorAward")

private:
    int32_t _armorId = 0;
};
}  // namespace Rorerod::DictionaryInfo

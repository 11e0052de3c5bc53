/*
 * Describes an award of armor pieces. The base handles the type code and the amount, under the
 * JSON key "count"; Describe then adds the armor id, the material class and the enchantment level,
 * which the overrides expose to code that holds only an IPresent.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A count of one armor piece at a quality and enchantment level.
class ArmorAward : public AwardBase
{
public:
    ArmorAward() : AwardBase(Api::PresentType::Armor) {}

    int32_t ArmorId() const override { return _armorId; }
    Api::MaterialClassType MaterialClassType() const override { return _materialClassType; }
    int32_t ArmorEnchantLevel() const override { return _armorEnchantLevel; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "count");
        // The id takes four bytes in the binary form, while the two fields after it take one byte
        // each.
        v.Int(_armorId, Serialization::Form::I32, "armorId", "ArmorId");
        v.Int(_materialClassType, Serialization::Form::U8, "c", "MaterialClassType");
        v.Int(_armorEnchantLevel, Serialization::Form::U8, "enchantLevel", "ArmorEnchantLevel");
    }
    SERIALIZABLE_RECORD(ArmorAward)

private:
    int32_t _armorId = 0;
    Api::MaterialClassType _materialClassType{};
    int32_t _armorEnchantLevel = 0;
};
}  // namespace DictionaryInfo

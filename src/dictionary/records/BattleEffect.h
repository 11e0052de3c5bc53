/*
 * Describes a battle bonus and the conditions that narrow it: side, unit type and tier, hero type,
 * opponents, locations and marches. Describe handles the fields for reading and writing, and
 * AppendHashValues flattens the same fields into integers for hashing. Both start with the base
 * effect, and a field added to one normally belongs in the other.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/records/Effect.h"

namespace DictionaryInfo
{
// A bonus in battle to one side, against the listed opponents, at the listed locations and marches.
class BattleEffect : public Effect
{
public:
    BattleEffect() : Effect(Api::EffectType::Battle) {}

    Api::BattlePartySide BattlePartySide{};
    Api::UnitType UnitType{};
    Api::UnitTier UnitTier{};
    Api::HeroType HeroType{};
    bool OnFullSide = false;
    std::vector<Api::UnitType> OppositeUnitType;
    std::vector<Api::UnitTier> OppositeUnitTier;
    std::vector<Api::LocationType> LocationTypes;
    std::vector<Api::MarchType> MarchTypes;

    // Base values come first, then the own fields in a fixed order. Two effects that differ in a
    // field left out here would give the same values, and a changed order would change the values
    // of existing effects.
    void AppendHashValues(std::vector<int32_t>& values) const override
    {
        Effect::AppendHashValues(values);
        values.push_back(static_cast<int32_t>(BattlePartySide));
        values.push_back(static_cast<int32_t>(UnitType));
        values.push_back(static_cast<int32_t>(UnitTier));
        values.push_back(static_cast<int32_t>(HeroType));
        values.push_back(OnFullSide ? 1 : 0);
        AppendList(values, OppositeUnitType);
        AppendList(values, OppositeUnitTier);
        AppendList(values, LocationTypes);
        AppendList(values, MarchTypes);
    }

    template <class V>
    void Describe(V& v)
    {
        Effect::Describe(v);
        v.Int(BattlePartySide, Serialization::Form::U8, "side", "BattlePartySide");
        v.Int(UnitType, Serialization::Form::U8, "unitType", "UnitType");
        v.Int(UnitTier, Serialization::Form::U8, "unitTier", "UnitTier");
        v.Int(HeroType, Serialization::Form::U8, "heroType", "HeroType");
        v.Bool(OnFullSide, "onAllBattleSideParties");
        // The two opponent lists use another JSON order option than the location and march lists
        // below, so a copied call needs the right option as well as the right key.
        ByteList(v, OppositeUnitType, "oppositeUnitTypes", "OppositeUnitType",
                 JsonOrder::SortedWithoutLoneZero);
        ByteList(v, OppositeUnitTier, "oppositeUnitTiers", "OppositeUnitTier",
                 JsonOrder::SortedWithoutLoneZero);
        ByteList(v, LocationTypes, "locationTypes", "LocationTypes", JsonOrder::Sorted);
        ByteList(v, MarchTypes, "marchTypes", "MarchTypes", JsonOrder::Sorted);
    }
    SERIALIZABLE_RECORD(BattleEffect)
};
}  // namespace DictionaryInfo

#pragma once

#include "dictionary/records/Effect.h"

namespace Rorerod::DictionaryInfo
{
// An effect of the dungeon mode. Its own targets come with the dungeon mode's tables; until then
// it holds the fields every effect has.
class UnitStatEffect : public ::DictionaryInfo::Effect
{
public:
    UnitStatEffect() : ::DictionaryInfo::Effect(::DictionaryInfo::Api::EffectType::CatacombUnitStat) {}

    template <class V>
    void Describe(V& v)
    {
        ::DictionaryInfo::Effect::Describe(v);
    }
    SERIALIZABLE_RECORD_AS(UnitStatEffect, "Rorerod.UnitStatEffect")
};
}  // namespace Rorerod::DictionaryInfo

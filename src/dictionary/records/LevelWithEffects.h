#pragma once

#include <memory>
#include <vector>

#include "dictionary/records/EffectBonus.h"
#include "dictionary/records/Level.h"

namespace DictionaryInfo
{
// A level that also lists the effects it gives, with their amounts.
class LevelWithEffects : public Level
{
public:
    std::vector<std::shared_ptr<EffectBonus>> Effects;

    template <class V>
    void Describe(V& v)
    {
        Level::Describe(v);
        v.List(Effects, Serialization::Form::U8, "ef",
               Serialization::StatName::Fixed("LevelWithEffects.Effects"));
    }
    SERIALIZABLE_RECORD(LevelWithEffects)
};
}  // namespace DictionaryInfo

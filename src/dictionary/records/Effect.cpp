/*
 * Turns a stored kind code into the matching effect class and finishes each effect that was read
 * with a derived hash. Both Deserialize overloads let the family base build and fill the object,
 * then call ComputeEffectHash, which gathers numbers through the virtual AppendHashValues and
 * folds them into 32 bits. The percent flag is derived separately, while the fields are being
 * described.
 */
#include "dictionary/records/Effect.h"

#include "dictionary/records/BattleEffect.h"
#include "dictionary/records/BoostTriggerEffect.h"
#include "dictionary/records/HumanEffect.h"
#include "dictionary/records/MarchEffect.h"
#include "dictionary/records/MiningEffect.h"
#include "dictionary/records/ProcessEffect.h"
#include "dictionary/records/ResourceEffect.h"
#include "dictionary/records/StoneEffect.h"
#include "dictionary/records/TaskEffect.h"
#include "dictionary/records/UnitEffect.h"
#include "dictionary/tables/dungeon/BattleEffect.h"
#include "dictionary/tables/dungeon/UnitStatEffect.h"

namespace DictionaryInfo
{
using Api::EffectType;

bool Effect::ReadIsPercentBonus() const
{
    // Bonus types not listed here count as percentages, so a new counting type needs its own case.
    switch (static_cast<int32_t>(BonusType))
    {
        case 18:  // OpenSlot
        case 19:  // SerialAttackCount
        case 56:  // OpenUnit
            return false;
        default:
            return true;
    }
}

void Effect::AppendHashValues(std::vector<int32_t>& values) const
{
    // Order matters to the hash: swapping these two pushes would change the result for the same
    // effect.
    values.push_back(static_cast<int32_t>(Type));
    values.push_back(static_cast<int32_t>(BonusType));
}

int32_t Effect::ComputeEffectHash() const
{
    std::vector<int32_t> values;
    values.reserve(8);
    AppendHashValues(values);
    // Seeding with the count makes length matter too. Type 1 with bonus 18 and no targets gives 2,
    // then 2 * 37 + 1 = 75, then 75 * 37 + 18 = 2793. Unsigned arithmetic keeps overflow well
    // defined.
    uint32_t hash = static_cast<uint32_t>(values.size());
    for (const int32_t value : values)
        hash = hash * 37u + static_cast<uint32_t>(value);
    return static_cast<int32_t>(hash);
}

std::string Effect::ToString() const
{
    return "DictionaryInfo." + std::string(TypeName());
}

std::shared_ptr<Effect> Effect::Serializer::Create(int32_t code)
{
    switch (static_cast<EffectType>(code))
    {
        case EffectType::Default:
        case EffectType::CatacombDefault:
            // Two codes share the plain class, so the constructor is given the code to keep them
            // apart.
            return std::make_shared<Effect>(static_cast<EffectType>(code));
        case EffectType::Resource:
            return std::make_shared<ResourceEffect>();
        case EffectType::Battle:
            return std::make_shared<BattleEffect>();
        case EffectType::Mining:
            return std::make_shared<MiningEffect>();
        case EffectType::Hero:
            return std::make_shared<HumanEffect>();
        case EffectType::Unit:
            return std::make_shared<UnitEffect>();
        case EffectType::March:
            return std::make_shared<MarchEffect>();
        case EffectType::Task:
            return std::make_shared<TaskEffect>();
        case EffectType::Stone:
            return std::make_shared<StoneEffect>();
        case EffectType::CatacombUnitStat:
            // The full namespace is needed here and below: an unqualified BattleEffect would pick
            // the class used for EffectType::Battle.
            return std::make_shared<Rorerod::DictionaryInfo::UnitStatEffect>();
        case EffectType::CatacombBattle:
            return std::make_shared<Rorerod::DictionaryInfo::BattleEffect>();
        case EffectType::Process:
            return std::make_shared<ProcessEffect>();
        case EffectType::BoostTrigger:
            return std::make_shared<BoostTriggerEffect>();
        default:
            // Null marks a code that no kind accepts.
            return nullptr;
    }
}

Effect::Serializer::Value Effect::Serializer::Deserialize(const Serialization::Json::JsonRead::Node& data,
                                                          Serialization::ISerializationContext* context,
                                                          bool& success) const
{
    auto effect = Base::Deserialize(data, context, success);
    // Hashing waits until the base read is done, as it needs the type, bonus and targets filled
    // in; a null effect is passed on unchanged.
    if (effect)
        effect->EffectHash = effect->ComputeEffectHash();
    return effect;
}

Effect::Serializer::Value Effect::Serializer::Deserialize(Serialization::Binary::BinaryReader& reader,
                                                          Serialization::ISerializationContext* context,
                                                          bool& success) const
{
    auto effect = Base::Deserialize(reader, context, success);
    if (effect)
        effect->EffectHash = effect->ComputeEffectHash();
    return effect;
}
}  // namespace DictionaryInfo

/*
 * Supplies the non-template parts of the award base and the factory behind the award family. When
 * an award is read, ReadJsonCode finds its type code in a JSON object, and Create turns a code
 * into an empty award of the matching class, whose own fields are filled in afterwards. A new kind
 * of award needs its header and a case in Create, or its elements count as unknown.
 */
#include "dictionary/records/AwardBase.h"

#include <stdexcept>

#include "dictionary/records/AllianceResourceAward.h"
#include "dictionary/records/ArmorAward.h"
#include "dictionary/records/CatacombArmorAward.h"
#include "dictionary/records/CatacombMaterialAward.h"
#include "dictionary/records/CatacombXpAward.h"
#include "dictionary/records/CitySkinAward.h"
#include "dictionary/records/HeroSkinAward.h"
#include "dictionary/records/ItemAward.h"
#include "dictionary/records/JewelryAward.h"
#include "dictionary/records/LoyaltyPointsAward.h"
#include "dictionary/records/MarchSkinAward.h"
#include "dictionary/records/MaterialAward.h"
#include "dictionary/records/MegaRunePresetAward.h"
#include "dictionary/records/MoneyAward.h"
#include "dictionary/records/PassAward.h"
#include "dictionary/records/ResourceAward.h"
#include "dictionary/records/RuneAward.h"
#include "dictionary/records/RuneFragmentAward.h"
#include "dictionary/records/UnitAward.h"
#include "dictionary/records/UserAchievementAward.h"
#include "dictionary/records/ValorPointsAward.h"
#include "dictionary/records/VipAward.h"
#include "dictionary/records/XpAward.h"
#include "platform/core/Format.h"

namespace DictionaryInfo
{
using Api::PresentType;

// Throws for any award that does not override it, so code that holds an IPresent must know it has
// a server present before it sums.
void AwardBase::Aggregate(const IPresent&)
{
    throw std::logic_error("not implemented");
}

// Throws like Aggregate. To take over the type and amounts of another award, use CopyAmounts.
std::shared_ptr<IPresent> AwardBase::Clone() const
{
    throw std::logic_error("not implemented");
}

std::string AwardBase::ToString() const
{
    // Prints the integer amount only. For the kinds that keep a double, that is the amount cut
    // toward zero, so 2.75 shows as 2.
    return Format("Present {0}, value {1}", _type, _value);
}

// The returned object carries default field values and a type set by its own constructor. The
// class has to match the code, because the fields read next depend on it.
std::shared_ptr<AwardBase> AwardBase::Serializer::Create(int32_t code)
{
    switch (static_cast<PresentType>(code))
    {
        case PresentType::Xp:
            return std::make_shared<XpAward>();
        case PresentType::Money:
            return std::make_shared<MoneyAward>();
        case PresentType::Item:
            return std::make_shared<ItemAward>();
        case PresentType::Resource:
            return std::make_shared<ResourceAward>();
        case PresentType::Unit:
            return std::make_shared<UnitAward>();
        case PresentType::Material:
            return std::make_shared<MaterialAward>();
        case PresentType::VipPoints:
            return std::make_shared<VipAward>();
        case PresentType::LoyaltyPoints:
            return std::make_shared<LoyaltyPointsAward>();
        case PresentType::ValorPoints:
            return std::make_shared<ValorPointsAward>();
        case PresentType::Jewelry:
            return std::make_shared<JewelryAward>();
        case PresentType::AllianceResource:
            return std::make_shared<AllianceResourceAward>();
        case PresentType::Rune:
            return std::make_shared<RuneAward>();
        case PresentType::RuneFragment:
            return std::make_shared<RuneFragmentAward>();
        case PresentType::Armor:
            return std::make_shared<ArmorAward>();
        case PresentType::Pass:
            return std::make_shared<PassAward>();
        // The dungeon awards live in another namespace, so their names are written out in full.
        case PresentType::CatacombArmor:
            return std::make_shared<Rorerod::DictionaryInfo::CatacombArmorAward>();
        case PresentType::CatacombMaterial:
            return std::make_shared<Rorerod::DictionaryInfo::CatacombMaterialAward>();
        case PresentType::CatacombXp:
            return std::make_shared<Rorerod::DictionaryInfo::CatacombXpAward>();
        case PresentType::HeroSkin:
            return std::make_shared<HeroSkinAward>();
        case PresentType::CitySkin:
            return std::make_shared<CitySkinAward>();
        case PresentType::MegaRunePreset:
            return std::make_shared<MegaRunePresetAward>();
        case PresentType::MarchSkin:
            return std::make_shared<MarchSkinAward>();
        case PresentType::GameAchievement:
            return std::make_shared<UserAchievementAward>();
        // A null result tells the caller that no class accepts the code. Listing a kind here
        // without a class would not help, since the length of its fields would still be unknown in
        // the binary form.
        default:
            // Undefined, the containers, mega runes, multi battle passes, doubloons, coins and
            // anything newer.
            return nullptr;
    }
}

int32_t AwardBase::Serializer::ReadJsonCode(const Serialization::Json::JsonRead::Node& data)
{
    using namespace Serialization::Json;
    const auto p = JsonRead::Member(data, "p");
    // "p" wins when both members exist: an object with "p" 3 and "t" 7 gives code 3, and one with
    // only "t" 7 gives 7.
    return JsonRead::Int(JsonRead::IsPresent(p) ? p : JsonRead::Member(data, "t"));
}
}  // namespace DictionaryInfo

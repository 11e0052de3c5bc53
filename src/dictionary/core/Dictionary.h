#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/core/BonusSerializer.h"
#include "dictionary/core/DictionaryBase.h"
#include "dictionary/core/LazyCollection.h"
#include "dictionary/core/SerializableCollectionEntry.h"
#include "dictionary/core/SerializedCollectionEntry.h"
#include "dictionary/core/SimpleCollectionEntry.h"
#include "dictionary/core/SpecialObjectEntry.h"
#include "dictionary/records/ApiEnums.h"
#include "dictionary/records/ClientSettings.h"
#include "dictionary/records/CommonConstantItem.h"
#include "dictionary/records/CommonPresent.h"
#include "dictionary/records/Condition.h"
#include "dictionary/records/Effect.h"
#include "dictionary/records/MoneyPrice.h"
#include "dictionary/records/RatioGroup.h"
#include "dictionary/records/ResourcePrice.h"
#include "dictionary/serialization/JsonRead.h"
#include "dictionary/tables/Ace.h"
#include "dictionary/tables/AllianceCity.h"
#include "dictionary/tables/AllianceCityBuilding.h"
#include "dictionary/tables/AllianceCityRecipe.h"
#include "dictionary/tables/AllianceCityTrapResearch.h"
#include "dictionary/tables/AllianceCityTrapResearchIconSerializer.h"
#include "dictionary/tables/AllianceTower.h"
#include "dictionary/tables/AllianceTrophyHallResearch.h"
#include "dictionary/tables/AllianceTrophyHallResearchBonus.h"
#include "dictionary/tables/AllianceTrophyHallResearchPriceRatios.h"
#include "dictionary/tables/ArchitectData.h"
#include "dictionary/tables/Armor.h"
#include "dictionary/tables/ArmorEnchantProbability.h"
#include "dictionary/tables/ArmorQualityInfo.h"
#include "dictionary/tables/AssaultTimeSerializer.h"
#include "dictionary/tables/AttackPriority.h"
#include "dictionary/tables/AttackSeriesBonusSerializer.h"
#include "dictionary/tables/BankPass.h"
#include "dictionary/tables/BoostTypeCategoryInfo.h"
#include "dictionary/tables/BoostTypeInfo.h"
#include "dictionary/tables/BuildingPlacement.h"
#include "dictionary/tables/CityBoostSkin.h"
#include "dictionary/tables/CityBuilding.h"
#include "dictionary/tables/CompetitionGroupRule.h"
#include "dictionary/tables/CompetitionRatingPlaceMultiplier.h"
#include "dictionary/tables/CompetitionRule.h"
#include "dictionary/tables/Counselor.h"
#include "dictionary/tables/CounselorQualityInfo.h"
#include "dictionary/tables/CounselorSet.h"
#include "dictionary/tables/CounselorSkillTree.h"
#include "dictionary/tables/CrestsInfo.h"
#include "dictionary/tables/DailyQuest.h"
#include "dictionary/tables/DailyQuestCheckPoint.h"
#include "dictionary/tables/DailyQuestTemplate.h"
#include "dictionary/tables/DazivuAllianceStore.h"
#include "dictionary/tables/Dignity.h"
#include "dictionary/tables/EffectDignity.h"
#include "dictionary/tables/EffectResearch.h"
#include "dictionary/tables/ElderQuest.h"
#include "dictionary/tables/EnchantAdditionalSlot.h"
#include "dictionary/tables/FairBattlePass.h"
#include "dictionary/tables/FairChest.h"
#include "dictionary/tables/FairDoubloon.h"
#include "dictionary/tables/FairHitReward.h"
#include "dictionary/tables/FairMonster.h"
#include "dictionary/tables/FairMosaic.h"
#include "dictionary/tables/FairQuest.h"
#include "dictionary/tables/FairTask.h"
#include "dictionary/tables/GodsStatue.h"
#include "dictionary/tables/GodsStatuesActivationPriceRatio.h"
#include "dictionary/tables/GodsStatuesLevelsBonus.h"
#include "dictionary/tables/GodsStatuesPriceRatio.h"
#include "dictionary/tables/HelpRequestCountSerializer.h"
#include "dictionary/tables/HeroLevel.h"
#include "dictionary/tables/HeroSet.h"
#include "dictionary/tables/HeroSkill.h"
#include "dictionary/tables/HeroSkillsCategoriesSerializer.h"
#include "dictionary/tables/HeroSkin.h"
#include "dictionary/tables/HeroSkinBonuses.h"
#include "dictionary/tables/InvaderNewbieQuest.h"
#include "dictionary/tables/Item.h"
#include "dictionary/tables/Jewel.h"
#include "dictionary/tables/JewelriesMultipliers.h"
#include "dictionary/tables/KingdomInfo.h"
#include "dictionary/tables/Location.h"
#include "dictionary/tables/LoginAward.h"
#include "dictionary/tables/LoyaltyAward.h"
#include "dictionary/tables/MarchSkin.h"
#include "dictionary/tables/Material.h"
#include "dictionary/tables/MeadBonusTemplate.h"
#include "dictionary/tables/MeadMap.h"
#include "dictionary/tables/MeadTower.h"
#include "dictionary/tables/MeadTowerBonusContainer.h"
#include "dictionary/tables/MegaRune.h"
#include "dictionary/tables/MegaRuneEffectBonus.h"
#include "dictionary/tables/MegaRunePreset.h"
#include "dictionary/tables/MultiKingdomBattleBonus.h"
#include "dictionary/tables/NewbieQuestCheckPoint.h"
#include "dictionary/tables/NewbieQuestDay.h"
#include "dictionary/tables/Pantheon.h"
#include "dictionary/tables/PenaltyEventTowerPlacement.h"
#include "dictionary/tables/PermanentCitySkin.h"
#include "dictionary/tables/PlatformPuzzle.h"
#include "dictionary/tables/PrecalendarDayAward.h"
#include "dictionary/tables/ProtectionIconSerializer.h"
#include "dictionary/tables/QuestBase.h"
#include "dictionary/tables/Research.h"
#include "dictionary/tables/Rune.h"
#include "dictionary/tables/RuneFragment.h"
#include "dictionary/tables/RunesMultipliers.h"
#include "dictionary/tables/SchedulePrice.h"
#include "dictionary/tables/SpecialResearch.h"
#include "dictionary/tables/SpecialResearchIconsSerializer.h"
#include "dictionary/tables/StrongholdMap.h"
#include "dictionary/tables/TroopSetSlot.h"
#include "dictionary/tables/Unit.h"
#include "dictionary/tables/UnitImprove.h"
#include "dictionary/tables/UnitImproveRatiosSerializer.h"
#include "dictionary/tables/UnitTypeImproveIconsSerializer.h"
#include "dictionary/tables/UserAchievement.h"
#include "dictionary/tables/VipLevel.h"
#include "dictionary/tables/Wonder.h"

namespace DictionaryInfo
{
// The root of the main dictionary: one entry per row of DictionaryCatalogue.def, each read
// through its property, loaded by the groups of DictionaryGroups.def. Every table reads as a
// LazyCollection keyed by id; a single object reads as the object.
class Dictionary : public DictionaryBase
{
public:
    // The entry names.
#define DICTIONARY_SPECIAL(row, constant, name, property, field, serializer, group) \
    static constexpr std::string_view constant = name;
#define DICTIONARY_SERIALIZABLE(row, constant, name, property, field, key, value, count, group) \
    static constexpr std::string_view constant = name;
#define DICTIONARY_SERIALIZED(row, constant, name, property, field, key, value, serializer, count, group) \
    static constexpr std::string_view constant = name;
#define DICTIONARY_SIMPLE(row, constant, name, property, field, key, value, serializer, count, group) \
    static constexpr std::string_view constant = name;
#include "dictionary/core/DictionaryCatalogue.def"
#undef DICTIONARY_SPECIAL
#undef DICTIONARY_SERIALIZABLE
#undef DICTIONARY_SERIALIZED
#undef DICTIONARY_SIMPLE

    // The number of entries and of loading groups.
    static constexpr int32_t EntryCount = 110;
    static constexpr int32_t GroupCount = 14;

    // Creates every entry; loads nothing.
    Dictionary();

    // The entries in catalogue order.
    std::vector<IDictionaryEntry*> GetEntries() override;

    // The tables and objects. A single object's property loads it when it is not loaded yet.
#define DICTIONARY_SPECIAL(row, constant, name, property, field, serializer, group) \
    const serializer::Value& property() const                                       \
    {                                                                               \
        return field.Value();                                                       \
    }
#define DICTIONARY_SERIALIZABLE(row, constant, name, property, field, key, value, count, group) \
    const LazyCollection<key, std::shared_ptr<value>>& property() const                         \
    {                                                                                           \
        return field;                                                                           \
    }
#define DICTIONARY_SERIALIZED(row, constant, name, property, field, key, value, serializer, count, group) \
    const LazyCollection<key, serializer::Value>& property() const                                        \
    {                                                                                                     \
        return field;                                                                                     \
    }
#define DICTIONARY_SIMPLE(row, constant, name, property, field, key, value, serializer, count, group) \
    const LazyCollection<key, value>& property() const                                                \
    {                                                                                                 \
        return field;                                                                                 \
    }
#include "dictionary/core/DictionaryCatalogue.def"
#undef DICTIONARY_SPECIAL
#undef DICTIONARY_SERIALIZABLE
#undef DICTIONARY_SERIALIZED
#undef DICTIONARY_SIMPLE

    // The member "fractionId" of a record's JSON object as an int, 0 when it has none.
    static int32_t GetFraction(const Serialization::Json::JsonRead::Node& node);

    // The first resource or money price of a condition; null when it has none (or no condition).
    static std::shared_ptr<ResourcePrice> FindResourcePrice(const std::shared_ptr<Condition>& condition);
    static std::shared_ptr<MoneyPrice> FindMoneyPrice(const std::shared_ptr<Condition>& condition);
    static bool ResourcePriceMatchPredicate(const std::shared_ptr<PriceBase>& price);
    static bool MoneyPriceMatchPredicate(const std::shared_ptr<PriceBase>& price);

protected:
    LoadingThreads CreateLoadingThreads(TimePoint startTime, LoadingTimes* loadingTimes) override;

private:
#define DICTIONARY_SPECIAL(row, constant, name, property, field, serializer, group) \
    SpecialObjectEntry<serializer> field{std::string(constant)};
#define DICTIONARY_SERIALIZABLE(row, constant, name, property, field, key, value, count, group) \
    SerializableCollectionEntry<key, value, count> field{std::string(constant)};
#define DICTIONARY_SERIALIZED(row, constant, name, property, field, key, value, serializer, count, group) \
    SerializedCollectionEntry<key, serializer, count> field{std::string(constant)};
#define DICTIONARY_SIMPLE(row, constant, name, property, field, key, value, serializer, count, group) \
    SimpleCollectionEntry<key, value, serializer, count> field{std::string(constant)};
#include "dictionary/core/DictionaryCatalogue.def"
#undef DICTIONARY_SPECIAL
#undef DICTIONARY_SERIALIZABLE
#undef DICTIONARY_SERIALIZED
#undef DICTIONARY_SIMPLE
};
}  // namespace DictionaryInfo

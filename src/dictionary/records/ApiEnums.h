#pragma once

#include <cstdint>

#include "net/AllianceResourceType.h"
#include "net/EffectType.h"
#include "net/HeroType.h"
#include "net/MaterialClassType.h"
#include "net/ObtainType.h"
#include "net/PresentType.h"
#include "net/PriceType.h"
#include "net/RequirementType.h"
#include "net/ResourceType.h"

// The server-API enumerations the dictionary's records store. Those the records branch on or
// name are defined with the server API; the others are declared here by their width only: the
// records keep and compare their values without naming them, and they are defined in full where
// the game first needs their names.
namespace Quorvel::Norveks::Server::API::Dictionary
{
enum class AllianceBuildingType : int32_t;
enum class AllianceResearchType : int32_t;
enum class BattlePartySide : int32_t;
enum class BonusCategory : int32_t;
enum class BonusType : int32_t;
enum class BoostSubcategory : int32_t;
enum class BoostType : int32_t;
enum class CityType : int32_t;
enum class CommonConstants : int32_t;
enum class CommonPresentType : int32_t;
enum class CompetitionRuleGroupType : int32_t;
enum class CompetitionRuleType : int32_t;
enum class DignityId : int32_t;
enum class EffectBonusType : int32_t;
// One byte wide.
enum class EffectCategory : uint8_t;
enum class HeroSkillCategory : int32_t;
enum class HeroSkillsType : int32_t;
enum class LocationType : int32_t;
enum class MarchType : int32_t;
enum class MiningType : int32_t;
enum class MultiKingdomBattleBonusType : int32_t;
enum class PantheonType : int32_t;
enum class ProcessType : int32_t;
enum class ProtectionType : int32_t;
enum class RatioType : int32_t;
enum class ResearchType : int32_t;
enum class StoneType : int32_t;
enum class TaskClass : int32_t;
enum class TriggerActionType : int32_t;
enum class UnitId : int32_t;
enum class UnitTier : int32_t;
enum class UnitType : int32_t;
}  // namespace Quorvel::Norveks::Server::API::Dictionary

namespace DictionaryInfo
{
// Record fields are often named like their enumeration (a price's `ResourceType`); the types are
// written through this alias so the names never clash.
namespace Api = ::Quorvel::Norveks::Server::API::Dictionary;
}  // namespace DictionaryInfo

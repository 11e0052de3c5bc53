/*
 * Reads the map settings whose key names depend on the kingdom skin. Each getter builds its key
 * from a fixed prefix and the skin's number, then reads that key from its own section. Except for
 * the enemy march delay, a missing key yields a default.
 */
#include "app/config/KingdomMapConfig.h"
#include "app/config/MarchConfig.h"

namespace Configs
{
namespace
{
// The enumerator's numeric value becomes part of the key, so renumbering the enum would make the
// getters read other keys.
std::string SkinNumber(DictionaryInfo::KingdomSkinType skin)
{
    return std::to_string(static_cast<int32_t>(skin));
}
}  // namespace

std::string MapConfig::MarchConfig::GetEnemyMarchUpdateDelayKey(DictionaryInfo::KingdomSkinType skin)
{
    return "enemyMarchUpdateDelayMs_" + SkinNumber(skin);
}

std::optional<int32_t> MapConfig::MarchConfig::GetEnemyMarchUpdateDelayMilliseconds(
    DictionaryInfo::KingdomSkinType skin) const
{
    // No default is applied, so the caller can tell an unset delay from a stored 0.
    return ReadOptional<int32_t>(*this, GetEnemyMarchUpdateDelayKey(skin));
}

std::string KingdomMapConfig::GetLocationUpdateKey(std::string_view word,
                                                   DictionaryInfo::KingdomSkinType skin)
{
    std::string key = "locationUpdate_";
    key.append(word);
    key.push_back('_');
    key.append(SkinNumber(skin));
    return key;
}

ServerBuffers::KingdomLocationsUpdateVariants KingdomMapConfig::GetLocationsUpdateVariant(
    DictionaryInfo::KingdomSkinType skin) const
{
    // The stored number is cast without a range check, so the result may match no enumerator.
    return static_cast<ServerBuffers::KingdomLocationsUpdateVariants>(ReadOr<int32_t>(
        *this, GetLocationUpdateKey("variant", skin),
        static_cast<int32_t>(ServerBuffers::KingdomLocationsUpdateVariants::ImportantAndOtherNow)));
}

int32_t KingdomMapConfig::GetLocationUpdateDelayMilliseconds(DictionaryInfo::KingdomSkinType skin) const
{
    return ReadOr<int32_t>(*this, GetLocationUpdateKey("delay", skin), 0);
}

bool KingdomMapConfig::IsRequestRespectSubscribedSector(DictionaryInfo::KingdomSkinType skin) const
{
    return ReadOr<bool>(*this, GetLocationUpdateKey("request_respect", skin), true);
}

double KingdomMapConfig::GetSubscriptionDelaySeconds(DictionaryInfo::KingdomSkinType skin) const
{
    // Dividing by 1000.0 keeps the fraction: 1500 gives 1.5, where integer division would give 1.
    return ReadOr<int32_t>(*this, GetLocationUpdateKey("subscriptionDelay", skin), 0) / 1000.0;
}
}  // namespace Configs

/*
 * Numbers the entries of the alliance menu. The values are the keys of the menu icon table in the
 * client settings, written as decimal member names in JSON and as one byte in the binary form, so
 * an existing number must not change and a new one must fit 0 to 255.
 */
#pragma once

#include <cstdint>

namespace DictionaryInfo
{
// The items of the alliance menu, each with an icon in the client settings.
enum class AllianceMenuList : int32_t
{
    AllianceRules = 0,
    AllianceCity = 1,
    WallMessages = 2,
    Statistics = 3,
    ClanWars = 4,
    ClanGifts = 5,
    ClanHelp = 6,
    ClanMarket = 7,
    Assault = 8,
    ClanMessages = 9,
    LeaveClan = 10,
    AllianceStatus = 11,
    IncomingRequests = 12,
    OutcomingRequests = 13,
    ChangeName = 14,
    ChangeArms = 15,
    ChangeDescription = 16,
    ChangeLeadership = 17,
    RemoveAlliance = 18,
    AllianceMarket = 19,
    AllianceMarketKatalog = 20,
    AllianceMarketHistory = 21,
    AllianceLanguage = 22,
    UnionManagement = 23,
    UnionIncomingRequests = 24,
    UnionOutcomingRequests = 25,
    DazivuAllianceStore = 26,
    AllianceCompetition = 27,
    AllianceCommunication = 28,
    ClanHelp_SelectAllianceDialog = 29,
};
}  // namespace DictionaryInfo

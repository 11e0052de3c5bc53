#pragma once

#include <cstdint>

namespace HSServer
{
// The server routes frames by these ids (the sender and receiver bytes of the frame header).
enum class PluginID : uint8_t
{
    Authorization = 0,
    Game = 1,
    KingdomSectors = 6,
    Navigator = 8,
    CompetitionRating = 9,
    Chat = 10,
    BankSystem = 12,
};
}  // namespace HSServer

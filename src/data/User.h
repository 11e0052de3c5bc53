#pragma once

#include <cstdint>

// The signed-in player. For now only what the language lookups read; the player model completes
// it.
class User
{
public:
    // The player's faction; the client never changes it.
    int32_t Fraction = 1;
};

#pragma once

#include <cstdint>

namespace Quorvel::Norveks::Server::API::Dictionary
{
// What a price is paid in.
enum class PriceType : int32_t
{
    Undefined = 0,
    Item = 1,
    Money = 2,
    Resource = 3,
    Material = 4,
    Jewelry = 5,
    LoyaltyPoint = 6,
    AllianceResource = 7,
    Rune = 8,
    RuneFragment = 9,
    AllianceInventoryItem = 10,
};
}  // namespace Quorvel::Norveks::Server::API::Dictionary

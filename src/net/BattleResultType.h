#pragma once

#include <cstdint>

namespace Quorvel::Norveks::Server::API::Dictionary
{
// How a battle of a report ended.
enum class BattleResultType : int32_t
{
    Undefined = 0,
    Won = 1,
    Lost = 2,
};
}  // namespace Quorvel::Norveks::Server::API::Dictionary

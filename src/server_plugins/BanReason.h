#pragma once

#include <cstdint>

namespace Quorvel::Norveks::Server::API::User
{
// Why the server banned the player ("r" of "usr.ban").
enum class BanReason : int32_t
{
    Undefined = 0,
    Censor = 1,
    Spam = 2,
    Refund = 3,
    Cheats = 4,
    Any = 5,
};
}  // namespace Quorvel::Norveks::Server::API::User

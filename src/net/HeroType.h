#pragma once

#include <cstdint>

namespace Quorvel::Norveks::Server::API::Dictionary
{
// Whose experience or skill something is.
enum class HeroType : int32_t
{
    Undefined = 0,
    Hero = 1,
    Counselor = 2,
};
}  // namespace Quorvel::Norveks::Server::API::Dictionary

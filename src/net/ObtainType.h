#pragma once

#include <cstdint>

namespace Quorvel::Norveks::Server::API::Dictionary
{
// A way of obtaining something, and so how its price is paid.
enum class ObtainType : int32_t
{
    Undefined = 0,
    Resources = 1,
    Money = 2,
    VipFreeCraft = 3,
    Special = 4,
};
}  // namespace Quorvel::Norveks::Server::API::Dictionary

#pragma once

#include <cstdint>

namespace Quorvel::Norveks::Server::API::Dictionary
{
// The groups of mail.
enum class MailGroup : int32_t
{
    Undefined = 0,
    Battle = 1,
    Private = 2,
    System = 3,
    Catacombs = 4,
};
}  // namespace Quorvel::Norveks::Server::API::Dictionary

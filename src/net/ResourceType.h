#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvel::Norveks::Server::API::Dictionary
{
// A city resource.
enum class ResourceType : int32_t
{
    Undefined = 0,
    Wood = 1,
    Stone = 2,
    Metal = 3,
    Food = 4,
    Silver = 5,
};

// The member's name; a value without one prints as its number.
std::string_view NameOf(ResourceType value);
std::string ToFormatString(ResourceType value, std::string_view format);
}  // namespace Quorvel::Norveks::Server::API::Dictionary

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvel::Norveks::Server::API::Dictionary
{
// A resource of the alliance city.
enum class AllianceResourceType : int32_t
{
    Undefined = 0,
    WoodExt = 1,
    StoneExt = 2,
    MetalExt = 3,
    FoodExt = 4,
    SilverExt = 5,
};

// The member's name; a value without one prints as its number.
std::string_view NameOf(AllianceResourceType value);
std::string ToFormatString(AllianceResourceType value, std::string_view format);
}  // namespace Quorvel::Norveks::Server::API::Dictionary

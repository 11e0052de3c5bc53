#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvel::Norveks::Server::API::Dictionary
{
// The quality of a material, jewel, rune or armor piece; tables rely on this order.
enum class MaterialClassType : int32_t
{
    Undefined = 0,
    Simple = 1,
    Usual = 2,
    Unusual = 3,
    Magic = 4,
    Epic = 5,
    Legendary = 6,
    LegendaryGrade1 = 7,
    LegendaryGrade2 = 8,
    LegendaryGrade3 = 9,
};

// The member's name; a value without one prints as its number.
std::string_view NameOf(MaterialClassType value);
std::string ToFormatString(MaterialClassType value, std::string_view format);
}  // namespace Quorvel::Norveks::Server::API::Dictionary

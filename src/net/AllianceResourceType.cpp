#include "net/AllianceResourceType.h"

#include <array>

namespace Quorvel::Norveks::Server::API::Dictionary
{
namespace
{
constexpr std::array<std::string_view, 6> Names = {
    "Undefined", "WoodExt", "StoneExt", "MetalExt", "FoodExt", "SilverExt",
};
}  // namespace

std::string_view NameOf(AllianceResourceType value)
{
    const auto index = static_cast<int32_t>(value);
    if (index < 0 || index >= static_cast<int32_t>(Names.size()))
        return {};
    return Names[static_cast<size_t>(index)];
}

std::string ToFormatString(AllianceResourceType value, std::string_view)
{
    const auto name = NameOf(value);
    return name.empty() ? std::to_string(static_cast<int32_t>(value)) : std::string(name);
}
}  // namespace Quorvel::Norveks::Server::API::Dictionary

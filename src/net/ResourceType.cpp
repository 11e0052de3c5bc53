#include "net/ResourceType.h"

#include <array>

namespace Quorvel::Norveks::Server::API::Dictionary
{
namespace
{
constexpr std::array<std::string_view, 6> Names = {
    "Undefined", "Wood", "Stone", "Metal", "Food", "Silver",
};
}  // namespace

std::string_view NameOf(ResourceType value)
{
    const auto index = static_cast<int32_t>(value);
    if (index < 0 || index >= static_cast<int32_t>(Names.size()))
        return {};
    return Names[static_cast<size_t>(index)];
}

std::string ToFormatString(ResourceType value, std::string_view)
{
    const auto name = NameOf(value);
    return name.empty() ? std::to_string(static_cast<int32_t>(value)) : std::string(name);
}
}  // namespace Quorvel::Norveks::Server::API::Dictionary

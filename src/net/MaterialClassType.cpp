#include "net/MaterialClassType.h"

#include <array>

namespace Quorvel::Norveks::Server::API::Dictionary
{
namespace
{
constexpr std::array<std::string_view, 10> Names = {
    "Undefined", "Simple",    "Usual",           "Unusual",         "Magic",
    "Epic",      "Legendary", "LegendaryGrade1", "LegendaryGrade2", "LegendaryGrade3",
};
}  // namespace

std::string_view NameOf(MaterialClassType value)
{
    const auto index = static_cast<int32_t>(value);
    if (index < 0 || index >= static_cast<int32_t>(Names.size()))
        return {};
    return Names[static_cast<size_t>(index)];
}

std::string ToFormatString(MaterialClassType value, std::string_view)
{
    const auto name = NameOf(value);
    return name.empty() ? std::to_string(static_cast<int32_t>(value)) : std::string(name);
}
}  // namespace Quorvel::Norveks::Server::API::Dictionary

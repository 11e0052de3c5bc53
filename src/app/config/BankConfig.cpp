/*
 * Builds the shop address from the configured format and three URL-encoded values, and turns a
 * failed fill into an empty string plus a log entry.
 */
#include "app/config/BankConfig.h"

#include <array>

#include "app/config/UrlTemplate.h"
#include "platform/engine/Log.h"

namespace Configs
{
std::string BankConfig::GetTopUpCenterUrl(std::string_view loginHash, std::string_view language,
                                          std::string_view sessionId) const
{
    // The position in the array is the place number in the format, so the order must stay.
    const std::array<std::string, 3> values = {UrlTemplate::Encode(loginHash), UrlTemplate::Encode(language),
                                               UrlTemplate::Encode(sessionId)};
    std::optional<std::string> url = UrlTemplate::Fill(TopUpCenterUrl(), values);
    if (!url)
    {
        Engine::Log::Error("Configuration bank.topUpCenterURL has a bad place; the shop address stays empty");
        return {};
    }
    return *url;
}
}  // namespace Configs

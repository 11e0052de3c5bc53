/*
 * Reads the web checkout's settings from its section. The price map is parsed once and kept, the
 * protected strings go through ConfigSecret, and the time-out and base address fall back to
 * constants when the file's value is unusable.
 */
#include "app/config/AlternativeUsaBillingFeatureConfig.h"

#include "app/config/ConfigSecret.h"
#include "app/config/UrlTemplate.h"
#include "net/JSONClass.h"

namespace Configs
{
const std::map<int32_t, int32_t>& AlternativeUsaBillingFeatureConfig::PriceIds() const
{
    if (_priceIds)
        return *_priceIds;
    // Created before the member is checked, so a missing or non-object member leaves an empty map
    // that later calls return without searching again.
    _priceIds.emplace();
    SimpleJson::JSONNodePtr member;
    if (!Node()->TryGetValue(PriceIdsKey, member) || !member || !member->IsObject())
        return *_priceIds;
    for (const auto& [name, value] : static_cast<const SimpleJson::JSONClass&>(*member))
    {
        const std::optional<int32_t> productKey = UrlTemplate::ParseInt(name);
        // A product whose value is a null pointer stays in the map with price id 0.
        if (productKey)
            (*_priceIds)[*productKey] = value ? value->PeekInt() : 0;
    }
    return *_priceIds;
}

std::string AlternativeUsaBillingFeatureConfig::AppKey() const
{
    return ConfigSecret::Decrypt(GetCachedString("appKey"));
}

std::string AlternativeUsaBillingFeatureConfig::SecretKey() const
{
    return ConfigSecret::Decrypt(GetCachedString("secretKeyLive"));
}

int32_t AlternativeUsaBillingFeatureConfig::CheckoutTimeout() const
{
    // ReadOr covers only a missing key; a 0 or -5 written in the file is caught by the next line
    // and gives 15000.
    const int32_t timeout = ReadOr<int32_t>(*this, "timeout", DefaultTimeout);
    return timeout < 1 ? DefaultTimeout : timeout;
}

std::string AlternativeUsaBillingFeatureConfig::CheckoutBaseUrl() const
{
    std::string url = DefaultCheckoutUrl();
    if (url.empty())
        url = FallbackCheckoutUrl;
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}
}  // namespace Configs

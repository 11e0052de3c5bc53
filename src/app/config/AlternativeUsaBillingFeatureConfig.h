#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <map>
#include "app/config/BaseConfig.h"
#include "data/DataField.h"

namespace Configs
{
// Key "alternativeUSABillingFeature": the alternative web checkout.
class AlternativeUsaBillingFeatureConfig : public BaseConfig
{
public:
    static constexpr int32_t DefaultTimeout = 15000;
    static constexpr const char* PriceIdsKey = "priceIds";
    // Used when the file gives no checkout address.
    static constexpr const char* FallbackCheckoutUrl = "https://checkout.quorvel.com";
    // No reader.
    static constexpr const char* FallbackCheckoutUrlTest = "https://checkout-test.quorvel.com";

    using BaseConfig::BaseConfig;

    CONFIG_FIELD(bool, AndroidOfficialEnabled, "androidOfficialEnabled", false)
    bool OfficialFlowEnabled() const { return AndroidOfficialEnabled(); }
    CONFIG_FIELD(bool, AndroidCustomEnabled, "androidCustomEnabled", false)
    CONFIG_FIELD(bool, IosEnabled, "iosEnabled", false)
    bool CustomFlowEnabled() const { return AndroidCustomEnabled() && !AndroidOfficialEnabled(); }
    bool EnabledOnCurrentPlatform() const { return AndroidOfficialEnabled() || CustomFlowEnabled(); }
    // Product key to checkout price id; names that are not 32-bit integers are skipped. Built
    // on the first read.
    const std::map<int32_t, int32_t>& PriceIds() const;
    DATA_FIELD(int32_t, RetryShowSavePayTypeDialogInterval, "retryShowSavePayTypeDialogInterval")
    // Protected values, deciphered on each read (ConfigSecret caches them).
    std::string AppKey() const;
    std::string SecretKey() const;
    DATA_FIELD(std::string, ReturnUrl, "returnUrl")
    DATA_FIELD(std::string, DefaultCheckoutUrl, "ppUrl")
    DATA_FIELD(std::string, DefaultCheckoutUrlTest, "ppTestUrl")
    // Milliseconds; below 1 gives DefaultTimeout.
    int32_t CheckoutTimeout() const;
    // DefaultCheckoutUrl, else FallbackCheckoutUrl, without trailing "/".
    std::string CheckoutBaseUrl() const;

private:
    mutable std::optional<std::map<int32_t, int32_t>> _priceIds;
};
}  // namespace Configs

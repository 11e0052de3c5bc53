#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <string_view>
#include "app/config/BaseConfig.h"
#include "data/DataField.h"

namespace Configs
{
// Key "bank": the bank and the offers service.
class BankConfig : public Data::BaseData
{
public:
    using Data::BaseData::BaseData;

    CONFIG_FIELD(int32_t, DefaultOfferCreateCount, "defaultOfferCreateCount", 3)
    // No reader; a 64-bit value read as 32 bits.
    int64_t iOSUnusedTransactionDeleteDelay() const { return GetCachedInt("unusedTransactionDeleteDelay"); }
    DATA_FIELD(bool, IsSubscriptionRewardPerDayView, "isSubscriptionRewardPerDayView")
    DATA_FIELD(bool, BankV3Enabled, "bankV3Enabled")
    DATA_FIELD(bool, Offers3InRowOnGameStartEnabled, "Offers3InRowOnGameStartEnabled")
    DATA_FIELD(bool, MultiBattlePassEnabled, "multiBattlePassEnabled")
    // Milliseconds.
    DATA_FIELD(int32_t, Timeout, "timeout")
    DATA_FIELD(std::string, ApiEndpointProd, "apiEndpointProd")
    DATA_FIELD(std::string, ApiEndpointQa, "apiEndpointQa")
    DATA_FIELD(std::string, ApiEndpointDev, "apiEndpointDev")
    std::string ApiEndpoint() const { return ApiEndpointProd(); }
    std::string GetApiEndpoint() const { return ApiEndpointProd(); }
    // A format with {0} the login hash, {1} the language code and {2} the session id.
    DATA_FIELD(std::string, TopUpCenterUrl, "topUpCenterURL")
    DATA_FIELD(std::string, TopUpCenterUrlQa, "topUpCenterURLQA")
    DATA_FIELD(std::string, TopUpCenterUrlDev, "topUpCenterURLDEV")
    DATA_FIELD(std::string, TopUpCenterUrlGd, "topUpCenterURLGD")

    // The premium-coin shop address: TopUpCenterUrl with the login hash the server sent, the
    // current language and the session id, each URL-encoded. Empty (and logged) when the
    // format has a bad place.
    std::string GetTopUpCenterUrl(std::string_view loginHash, std::string_view language,
                                  std::string_view sessionId) const;
};
}  // namespace Configs

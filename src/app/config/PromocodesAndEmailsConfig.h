#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/BaseConfig.h"
#include "data/DataField.h"

namespace Configs
{
// Key "promocodesAndEmails": promo codes and e-mail collection.
class PromocodesAndEmailsConfig : public Data::BaseData
{
public:
    using Data::BaseData::BaseData;

    DATA_FIELD(bool, PromocodesEnabledAndroid, "promoCodesAndroidEnabled")
    DATA_FIELD(bool, PromocodesEnabledIos, "promoCodesIosEnabled")
    DATA_FIELD(bool, EmailsCollectEnabled, "collectEmailEnabled")
    // Base address that every path below is joined to.
    DATA_FIELD(std::string, EndpointUrl, "endpointUrlProd")
    DATA_FIELD(std::string, CheckAvailableUrl, "checkAvailableUrl")
    DATA_FIELD(std::string, GetPromocodesHtmlUrl, "getPromocodesHtmlUrl")
    DATA_FIELD(std::string, GetEmailsHtmlUrl, "getEmailsHtmlUrl")
    // Milliseconds.
    DATA_FIELD(int32_t, Timeout, "timeout")
};
}  // namespace Configs

#pragma once

#include <string>

// The store purchase helper. The purchase flow keeps the offer being bought here, for the
// attribution purchase event when the server reports the deposit.
class CommonInAppBilling
{
public:
    // The proposal id in decimal, the currency code and the price text.
    static std::string LastOfferID;
    static std::string LastOfferCurrency;
    static std::string LastOfferPrice;
};

/*
 * Keeps the last offer's three texts as shared static strings, empty at start. A static-state
 * reset empties them together, so no part of an old offer remains.
 */
#include "features/bank/CommonInAppBilling.h"

#include "platform/core/StaticState.h"

std::string CommonInAppBilling::LastOfferID;
std::string CommonInAppBilling::LastOfferCurrency;
std::string CommonInAppBilling::LastOfferPrice;

namespace
{
STATIC_STATE_RESET(CommonInAppBilling,
                   []
                   {
                       CommonInAppBilling::LastOfferID.clear();
                       CommonInAppBilling::LastOfferCurrency.clear();
                       CommonInAppBilling::LastOfferPrice.clear();
                   });
}  // namespace

/*
 * Stores one address per star rating in shared static strings, which other code reads and writes
 * directly. A static-state reset empties all five together, so none outlives the content it came
 * with.
 */
#include "features/social/RateUsContent.h"

#include "platform/core/StaticState.h"

std::string RateUsContent::OneStarUrl;
std::string RateUsContent::TwoStarUrl;
std::string RateUsContent::ThreeStarUrl;
std::string RateUsContent::FourStarUrl;
std::string RateUsContent::FiveStarUrl;

STATIC_STATE_RESET(RateUsContent,
                   []
                   {
                       RateUsContent::OneStarUrl.clear();
                       RateUsContent::TwoStarUrl.clear();
                       RateUsContent::ThreeStarUrl.clear();
                       RateUsContent::FourStarUrl.clear();
                       RateUsContent::FiveStarUrl.clear();
                   });

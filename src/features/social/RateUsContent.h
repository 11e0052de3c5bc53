#pragma once

#include <string>

// The rating dialog's content. So far only the addresses of each star rating, which the main
// content manifest writes ("rate"); empty by default and after a static-state reset.
class RateUsContent
{
public:
    static std::string OneStarUrl;
    static std::string TwoStarUrl;
    static std::string ThreeStarUrl;
    static std::string FourStarUrl;
    static std::string FiveStarUrl;
};

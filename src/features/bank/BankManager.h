#pragma once

#include <cstdint>

// The bank's manager. So far only the refresh interval of the bank's offers, which the main
// content manifest overwrites ("bankUpdateTime"); 300 by default and after a static-state reset.
class BankManager
{
public:
    static constexpr int32_t DefaultTimeToRefreshAvailable = 300;
    static int32_t TimeToRefreshAvailable;
};

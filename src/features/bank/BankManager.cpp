/*
 * Holds the one shared refresh interval and puts it back to 300 on a static-state reset.
 */
#include "features/bank/BankManager.h"

#include "platform/core/StaticState.h"

int32_t BankManager::TimeToRefreshAvailable = BankManager::DefaultTimeToRefreshAvailable;

STATIC_STATE_RESET(BankManager,
                   [] { BankManager::TimeToRefreshAvailable = BankManager::DefaultTimeToRefreshAvailable; });

/*
 * Answers the permission query from a settable flag and counts queries and settings-page openings.
 * The three values are separate atomics, so single calls may come from any thread, and a
 * static-state reset restores them all.
 */
#include "platform/device/NotificationPermission.h"

#include <atomic>

#include "platform/core/StaticState.h"

namespace Device
{
namespace
{
std::atomic<bool> enabled{false};
std::atomic<int32_t> queries{0};
std::atomic<int32_t> pagesOpened{0};

STATIC_STATE_RESET(NotificationPermission,
                   []
                   {
                       enabled.store(false);
                       queries.store(0);
                       pagesOpened.store(0);
                   });
}  // namespace

bool NotificationPermission::AreNotificationsEnabled()
{
    // Counted here alone; reading the count through EnabledQueryCount doesn't raise it.
    queries.fetch_add(1);
    return enabled.load();
}

void NotificationPermission::SetNotificationsEnabled(bool value)
{
    enabled.store(value);
}

void NotificationPermission::OpenSettingsPage()
{
    pagesOpened.fetch_add(1);
}

int32_t NotificationPermission::EnabledQueryCount()
{
    return queries.load();
}

int32_t NotificationPermission::SettingsPageOpenCount()
{
    return pagesOpened.load();
}
}  // namespace Device

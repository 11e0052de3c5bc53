#pragma once

#include <cstdint>

namespace Device
{
// The device's notification permission and its settings page. Headless: the answer is a setting
// (not enabled by default), and every call is counted for tests.
class NotificationPermission
{
public:
    static bool AreNotificationsEnabled();
    static void SetNotificationsEnabled(bool enabled);
    // Opens the application's page of the system settings: here it is only counted.
    static void OpenSettingsPage();

    static int32_t EnabledQueryCount();
    static int32_t SettingsPageOpenCount();
};
}  // namespace Device

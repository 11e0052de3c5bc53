#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// The bridge to the host's local-notification plugin: channel, scheduling, cancelling and the
// fired state.
class LocalNotificationsAndroid
{
public:
    using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

    static void CreateNotificationChannel(const std::string& channelName);
    static void CancelAllNotifications();
    static void CancelNotification(int32_t id);
    // Schedules for a moment on the local clock; the plugin takes the whole seconds from now
    // (negative once the moment has passed, saturated at the 32-bit limits). Returns the
    // plugin's id for it.
    static int32_t SheduleNotification(LocalTime dateTime, int32_t bagesNum, const std::string& title,
                                       const std::string& content, const std::string& sound,
                                       const std::string& icon);
    static bool IsNotificationTriggered(int32_t index);

    // Whole seconds from now to the moment.
    static int32_t DelaySeconds(LocalTime dateTime);
};

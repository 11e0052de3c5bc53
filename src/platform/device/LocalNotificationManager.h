#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/CallRecorder.h"

namespace Device
{
// The host's local-notification plugin class, headless. A scheduled notification fires when the
// engine clock's wall time reaches its moment (at once for a delay of 0 or less); nothing is
// shown. Ids count from 1; SetFailing makes scheduling answer 0, as the plugin does on failure.
class LocalNotificationManager
{
public:
    struct Notification
    {
        int32_t id = 0;
        std::string channel;
        std::string title;
        std::string content;
        int32_t delaySeconds = 0;
        std::string sound;
        std::string icon;
        int32_t badge = 0;
        std::chrono::system_clock::time_point due;
        bool cancelled = false;
    };

    static void CreateNotificationChannel(const std::string& channelName);
    static void CancelAllNotifications();
    static void CancelNotification(int32_t id);
    static int32_t SheduleNotification(const std::string& title, const std::string& content,
                                       int32_t delaySeconds, const std::string& sound,
                                       const std::string& icon, int32_t bagesNum);
    static bool IsNotificationTriggered(int32_t index);

    // Every notification scheduled, in order, with what became of it.
    static std::vector<Notification> Scheduled();
    // Ids that have fired by now, in the order of their moments.
    static std::vector<int32_t> Fired();
    static std::vector<std::string> Channels();
    static void SetFailing(bool failing);

    static CallRecorder& Calls();
};
}  // namespace Device

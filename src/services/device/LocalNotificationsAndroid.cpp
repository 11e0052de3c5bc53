/*
 * Forwards notification calls to the host's plugin. Scheduling turns the wanted local moment into
 * a delay from now, which is what the plugin takes; the other calls pass straight through.
 */
#include "services/device/LocalNotificationsAndroid.h"

#include "platform/core/MathEx.h"
#include "platform/device/LocalNotificationManager.h"
#include "platform/engine/Time.h"

using Device::LocalNotificationManager;

void LocalNotificationsAndroid::CreateNotificationChannel(const std::string& channelName)
{
    LocalNotificationManager::CreateNotificationChannel(channelName);
}

void LocalNotificationsAndroid::CancelAllNotifications()
{
    LocalNotificationManager::CancelAllNotifications();
}

void LocalNotificationsAndroid::CancelNotification(int32_t id)
{
    LocalNotificationManager::CancelNotification(id);
}

int32_t LocalNotificationsAndroid::DelaySeconds(LocalTime dateTime)
{
    // In milliseconds both ways, so a moment centuries away still subtracts without overflow;
    // the seconds then go through the checked conversion.
    const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(Engine::Time::Now());
    // Divided as a double, so the range check happens in ToInt32 and not in a narrowing cast. A
    // moment 90 s ahead gives 90000 / 1000 = 90, one 10 s past gives -10.
    const double seconds = static_cast<double>((dateTime - now).count()) / 1000.0;
    return MathEx::ToInt32(seconds);
}

int32_t LocalNotificationsAndroid::SheduleNotification(LocalTime dateTime, int32_t bagesNum,
                                                       const std::string& title, const std::string& content,
                                                       const std::string& sound, const std::string& icon)
{
    // The plugin's argument order differs from this method's. Title and content, like sound and
    // icon, are neighbours of the same type, so a swap would still compile.
    return LocalNotificationManager::SheduleNotification(title, content, DelaySeconds(dateTime), sound, icon,
                                                         bagesNum);
}

bool LocalNotificationsAndroid::IsNotificationTriggered(int32_t index)
{
    return LocalNotificationManager::IsNotificationTriggered(index);
}

/*
 * Tracks the most recently woken helper and lets the static calls reach the device's notification
 * settings only while that helper exists. The scene object thus acts as a switch; the device calls
 * themselves need nothing from it.
 */
#include "app/PushNotificationsHelper.h"

#include "platform/core/StaticState.h"
#include "platform/device/NotificationPermission.h"
#include "platform/engine/Ref.h"

namespace
{
Engine::Ref<PushNotificationsHelper>& TheInstance()
{
    static auto* instance = new Engine::Ref<PushNotificationsHelper>;
    return *instance;
}

STATIC_STATE_RESET(PushNotificationsHelper, [] { TheInstance().Reset(); });
}  // namespace

void PushNotificationsHelper::Awake()
{
    // A later helper replaces an earlier one, and the earlier one is not restored afterwards.
    TheInstance() = this;
}

bool PushNotificationsHelper::IsExistsInScene()
{
    return static_cast<bool>(TheInstance());
}

void PushNotificationsHelper::RequestIsNotificationsEnabled(const std::function<void(bool)>& callback)
{
    if (!IsExistsInScene() || !callback)
        return;
    callback(Device::NotificationPermission::AreNotificationsEnabled());
}

void PushNotificationsHelper::OpenNotificationSettingsPage()
{
    if (IsExistsInScene())
        Device::NotificationPermission::OpenSettingsPage();
}

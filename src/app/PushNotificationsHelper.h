#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"

// Asks the device whether the application may show notifications and opens the system page
// where the player changes that. The static operations do nothing while no instance has woken
// or the last one has been destroyed.
class PushNotificationsHelper : public Engine::Behaviour
{
public:
    static bool IsExistsInScene();
    // Calls back within the call with the device's answer; nothing without a callback.
    static void RequestIsNotificationsEnabled(const std::function<void(bool)>& callback);
    static void OpenNotificationSettingsPage();

protected:
    void Awake() override;
};

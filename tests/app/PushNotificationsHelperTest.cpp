/*
 * Shows that the static calls of PushNotificationsHelper do something only while a component of
 * that type is alive in the scene. With one present they go on to Device::NotificationPermission,
 * whose counters show how often it was reached.
 */
#include "app/PushNotificationsHelper.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/device/NotificationPermission.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "support/FrameDriver.h"

namespace
{
TEST(PushNotificationsHelper, AnswersOnlyWhileAnInstanceLives)
{
    TestSupport::FrameDriver driver;
    std::optional<bool> answer;
    PushNotificationsHelper::RequestIsNotificationsEnabled([&answer](bool enabled) { answer = enabled; });
    PushNotificationsHelper::OpenNotificationSettingsPage();
    // The optional tells "never called back" apart from "answered false": without an instance the
    // callback is dropped, not called with false.
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(Device::NotificationPermission::SettingsPageOpenCount(), 0);
    EXPECT_FALSE(PushNotificationsHelper::IsExistsInScene());

    auto* object = Engine::SceneObject::Create("PushNotificationsHelper");
    object->AddComponent<PushNotificationsHelper>();
    EXPECT_TRUE(PushNotificationsHelper::IsExistsInScene());
    PushNotificationsHelper::RequestIsNotificationsEnabled([&answer](bool enabled) { answer = enabled; });
    EXPECT_EQ(answer, false);
    Device::NotificationPermission::SetNotificationsEnabled(true);
    PushNotificationsHelper::RequestIsNotificationsEnabled([&answer](bool enabled) { answer = enabled; });
    EXPECT_EQ(answer, true);
    PushNotificationsHelper::RequestIsNotificationsEnabled({});
    // Only the two requests with a callback were counted; an empty callback ends the request
    // before the device is asked.
    EXPECT_EQ(Device::NotificationPermission::EnabledQueryCount(), 2);
    PushNotificationsHelper::OpenNotificationSettingsPage();
    EXPECT_EQ(Device::NotificationPermission::SettingsPageOpenCount(), 1);

    Engine::Object::Destroy(object);
    // Destroy takes effect during a frame, so one must run before the instance counts as gone.
    driver.RunFrames(1);
    EXPECT_FALSE(PushNotificationsHelper::IsExistsInScene());
    answer.reset();
    PushNotificationsHelper::RequestIsNotificationsEnabled([&answer](bool enabled) { answer = enabled; });
    EXPECT_FALSE(answer.has_value());
}
}  // namespace

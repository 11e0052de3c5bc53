#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/Event.h"
#include "platform/device/CallRecorder.h"

namespace Device
{
// The push-messaging and app-analytics library, headless: its dependency check, the device's
// registration token, received pushes and the host activity's parameter call. Nothing reaches a
// push server. The dependency check completes on the main thread at the start of the next frame
// with the settable status (0: available); SetCheckThrows makes starting it throw.
class PushMessagingService
{
public:
    using DependencyCallback = std::function<void(int32_t status)>;

    static void CheckAndFixDependenciesAsync(DependencyCallback callback);
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool AnalyticsCollectionEnabled();

    // The registration token; empty until the service has given one.
    static std::string Token();
    // Gives a token as the service does on registration or renewal: stores it and raises
    // TokenReceived.
    static void SetToken(std::string token);
    static Event<std::string>& TokenReceived();

    // A push arrives with its data ("pushId", "deeplink", ...).
    static void ReceiveMessage(const std::map<std::string, std::string>& data);
    static Event<std::map<std::string, std::string>>& MessageReceived();

    // "CFMS_SetParameter" on the current activity.
    static void CFMS_SetParameter(const std::string& key, const std::string& value);

    static void SetDependencyStatus(int32_t status);
    static void SetCheckThrows(bool throws);

    static CallRecorder& Calls();
};
}  // namespace Device

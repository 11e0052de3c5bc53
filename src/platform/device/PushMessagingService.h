#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/Event.h"
#include "platform/device/CallRecorder.h"

namespace Device
{
// The push-messaging side of the push and analytics library, headless: the device's registration
// token, received pushes, the host activity's parameter call and the analytics collection switch.
// Nothing reaches a push server. (The library's dependency check is AnalyticsService's.)
class PushMessagingService
{
public:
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

    static CallRecorder& Calls();
};
}  // namespace Device

#pragma once

#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "platform/core/Event.h"

namespace Device
{
// The attribution and marketing-events service, headless: it records every call for tests and
// sends nothing anywhere. The events of the service are raised only by tests.
//
// Main thread only.
class AttributionService
{
public:
    using EventValues = tsl::ordered_map<std::string, std::string>;

    struct Call
    {
        std::string Method;  // "Start", "SetCustomerUserId", "SendEvent", "UpdateUninstallToken"
        std::string Name;    // the event name, user id or token
        EventValues Values;
    };

    static void Start();
    static bool IsStarted();
    static void SetCustomerUserId(const std::string& userId);
    static void SendEvent(const std::string& name, const EventValues& values);
    static void UpdateUninstallToken(const std::string& token);

    // Raised by the service: a deep link, a request response and an in-app response, each
    // with the service's text.
    static ::Event<std::string> DeepLinkReceived;
    static ::Event<std::string> RequestResponse;
    static ::Event<std::string> InAppResponse;

    // The device's advertising id as the platform's advertising-id client gives it: nothing
    // when the platform has no such client (the default here), else the id ("" when it has none).
    static std::optional<std::string> AdvertisingId();
    static void SetAdvertisingIdAnswer(std::optional<std::string> answer);
    static int32_t AdvertisingIdReads();

    static const std::vector<Call>& Calls();
    static void ClearCalls();
};
}  // namespace Device

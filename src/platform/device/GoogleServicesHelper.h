#pragma once

#include <functional>

#include "platform/device/CallRecorder.h"

namespace Device
{
// The host's platform-services helper class, headless. Creating it with a listener makes the host
// check the platform services and call the listener's AvailabilityHandler once, on the main
// thread at the start of the next frame. Settable: whether the services are available, and
// whether creating the helper fails (it then throws std::runtime_error, as the Java call does).
class GoogleServicesHelper
{
public:
    using AvailabilityListener = std::function<void(bool isAvailable)>;

    static void Create(AvailabilityListener listener);

    static void SetAvailable(bool available);
    static void SetCreateFails(bool fails);

    static CallRecorder& Calls();
};
}  // namespace Device

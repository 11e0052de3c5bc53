#pragma once

#include <functional>

#include "platform/device/CallRecorder.h"

namespace Device
{
// The operating system's tracking-permission prompt. Android has none: the callback runs at once,
// inside the call.
class TrackingConsent
{
public:
    static void Request(const std::function<void()>& callback);
    static CallRecorder& Calls();
};
}  // namespace Device

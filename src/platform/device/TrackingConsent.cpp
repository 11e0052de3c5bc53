#include "platform/device/TrackingConsent.h"

#include "platform/core/StaticState.h"

namespace Device
{
namespace
{
CallRecorder calls;

STATIC_STATE_RESET(TrackingConsent, [] { calls.Clear(); });
}  // namespace

void TrackingConsent::Request(const std::function<void()>& callback)
{
    calls.Record("Request");
    if (callback)
        callback();
}

CallRecorder& TrackingConsent::Calls()
{
    return calls;
}
}  // namespace Device

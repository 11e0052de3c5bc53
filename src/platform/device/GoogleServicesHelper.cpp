/*
 * Simulates creating the helper: the call is recorded, then either throws at once or queues the
 * listener's answer through HostMessages, from settings held in one resettable state.
 */
#include "platform/device/GoogleServicesHelper.h"

#include <stdexcept>
#include <utility>

#include "platform/core/StaticState.h"
#include "platform/device/HostMessages.h"

namespace Device
{
namespace
{
struct State
{
    bool available = true;
    bool createFails = false;
    CallRecorder calls;
};

State state;

STATIC_STATE_RESET(GoogleServicesHelper, [] { state = State{}; });
}  // namespace

void GoogleServicesHelper::Create(AvailabilityListener listener)
{
    // Recorded before the failure check, so an attempt that throws still shows in Calls().
    state.calls.Record("GoogleServicesHelper");
    if (state.createFails)
        throw std::runtime_error("java.lang.ClassNotFoundException: GoogleServicesHelper");
    // Taken at creation, so a SetAvailable made before the next frame doesn't change an answer
    // already queued.
    const bool available = state.available;
    HostMessages::Post(
        [listener = std::move(listener), available]
        {
            if (listener)
                listener(available);
        });
}

void GoogleServicesHelper::SetAvailable(bool available)
{
    state.available = available;
}

void GoogleServicesHelper::SetCreateFails(bool fails)
{
    state.createFails = fails;
}

CallRecorder& GoogleServicesHelper::Calls()
{
    return state.calls;
}
}  // namespace Device

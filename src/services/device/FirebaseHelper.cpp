/*
 * Runs a single availability check for push and analytics and keeps its answer in three atomics.
 * RequestStatusAsync picks the route: off Android it goes straight to the dependency check, on
 * Amazon devices it ends at once as missing, and elsewhere the platform services helper answers
 * first through AvailabilityHandler. The dependency check either completes at once or leaves
 * AwaitCheck polling on the persistent routine host. These routes end in
 * FinalizeRequestWithStatus, which publishes the result for callers that poll IsStatusReceived.
 */
#include "services/device/FirebaseHelper.h"

#include <atomic>
#include <exception>
#include <stdexcept>
#include <string>

#include "app/CoreBase.h"
#include "platform/core/StaticState.h"
#include "platform/device/AnalyticsService.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/GoogleServicesHelper.h"
#include "platform/device/PushMessagingService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "ui/PersistentRoutines.h"

namespace
{
// The service library may complete on a thread of its own; these three are all it writes.
std::atomic<bool> received{false};
std::atomic<bool> requesting{false};
// -1 until a result is in, so an early read cannot be taken for Available, which is 0.
std::atomic<int32_t> status{-1};

STATIC_STATE_RESET(FirebaseHelper,
                   []
                   {
                       received = false;
                       requesting = false;
                       status = -1;
                   });

void Completed(int32_t result)
{
    // Runs whatever the result is, and before the status is published.
    Device::PushMessagingService::SetAnalyticsCollectionEnabled(true);
    FirebaseHelper::FinalizeRequestWithStatus(result);
    if (result == FirebaseHelper::Available)
        Engine::Log::Message("FirebaseHelper: the push and analytics service is available");
    else
        Engine::Log::Error("FirebaseHelper: the push and analytics service is not available, status " +
                           std::to_string(result));
}

// The library answers its check later; look once a frame.
Engine::Routine AwaitCheck()
{
    while (!Device::AnalyticsService::IsStatusReceived())
        co_await Engine::NextFrame();
    Completed(Device::AnalyticsService::Status());
}
}  // namespace

void FirebaseHelper::RequestStatusAsync()
{
    if (received || requesting)
        return;
    // Set before a route is chosen, because a route may finish inside this call and clear it
    // again.
    requesting = true;
    if (Engine::Application::PlatformName() != "Android")
    {
        CheckFirebaseDependecies();
        return;
    }
    if (Device::DeviceInfo::Manufacturer() == "Amazon")
    {
        Engine::Log::Warning("FirebaseHelper: the push and analytics service is skipped on Amazon devices");
        FinalizeRequestWithStatus(UnavailableMissing);
        return;
    }
    try
    {
        Device::GoogleServicesHelper::Create(&FirebaseHelper::AvailabilityHandler);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning(std::string("FirebaseHelper: the platform services helper failed: ") +
                             error.what());
        // A failing helper does not count as unavailable; the dependency check still decides.
        CheckFirebaseDependecies();
    }
}

void FirebaseHelper::AvailabilityHandler(bool isAvailable)
{
    if (isAvailable)
    {
        CheckFirebaseDependecies();
        return;
    }
    Engine::Log::Error("FirebaseHelper: the platform services are unavailable");
    FinalizeRequestWithStatus(UnavailableUpdateRequired);
}

void FirebaseHelper::CheckFirebaseDependecies()
{
    try
    {
        Device::AnalyticsService::RequestStatusAsync();
        if (Device::AnalyticsService::IsStatusReceived())
        {
            Completed(Device::AnalyticsService::Status());
            return;
        }
        // Without a host nobody would poll, so the throw ends the request as UnavailableOther
        // instead of leaving it open.
        PersistentRoutines* host = CoreBase::PersistentRoutines();
        if (!host || !host->StartRoutine(AwaitCheck()))
            throw std::runtime_error("no host for the check");
    }
    catch (const std::exception& error)
    {
        FinalizeRequestWithStatus(UnavailableOther);
        Engine::Log::Error(std::string("FirebaseHelper: the dependency check failed: ") + error.what());
    }
}

void FirebaseHelper::FinalizeRequestWithStatus(int32_t value)
{
    // The order matters: status comes first, so a thread that sees received also reads the final
    // value. requesting is cleared last, so RequestStatusAsync finds no gap in which to start a
    // second check.
    status = value;
    received = true;
    requesting = false;
}

bool FirebaseHelper::IsStatusReceived()
{
    return received;
}

bool FirebaseHelper::IsStatusRequesting()
{
    return requesting;
}

int32_t FirebaseHelper::Status()
{
    return status;
}

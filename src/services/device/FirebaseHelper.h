#pragma once

#include <cstdint>

// Checks, once per process, that the push-messaging and analytics service can run on the device
// before other parts start it. Callers wait until IsStatusReceived and use the service only
// when Status is 0.
class FirebaseHelper
{
public:
    static constexpr int32_t Available = 0;
    static constexpr int32_t UnavailableMissing = 3;
    static constexpr int32_t UnavailableUpdateRequired = 5;
    static constexpr int32_t UnavailableOther = 7;

    static void RequestStatusAsync();
    static void CheckFirebaseDependecies();
    static void FinalizeRequestWithStatus(int32_t status);

    static bool IsStatusReceived();
    static bool IsStatusRequesting();
    static int32_t Status();

private:
    static void AvailabilityHandler(bool isAvailable);
};

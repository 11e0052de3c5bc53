#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/device/HostMessages.h"
#include "platform/engine/Behaviour.h"

// Asks the store's age-signals service, through the host, whether the user may play without age
// restrictions; transient errors are retried after 1, 2 and 4 s of real time.
class AgeSignalsCaller : public Engine::Behaviour, public Device::IHostMessageReceiver
{
public:
    enum class Result : int32_t
    {
        Success = 0,
        Error = 1,
    };

    static constexpr const char* ObjectName = "AgeSignalsCaller";
    static constexpr std::array<std::string_view, 4> RetryableErrors{
        "NETWORK_ERROR", "CANNOT_BIND_TO_SERVICE", "CLIENT_TRANSIENT_ERROR", "INTERNAL_ERROR"};
    static constexpr std::array<double, 3> RetryDelays{1.0, 2.0, 4.0};

    static AgeSignalsCaller* Instance();
    // (result, unrestricted, the host's response text)
    static Event<Result, bool, std::string>& OnResult();

    int32_t Attempts = 0;

    void Call();
    void Request();
    void OnAgeSignalsSuccess(const std::string& json);
    void OnAgeSignalsError(const std::string& json);
    static bool IsRetryable(const std::string& json);
    // "userStatus" empty or "null": unrestricted; "VERIFIED" or "DECLARED": a lower age bound
    // above 17; anything else: restricted.
    static bool IsUnrestricted(const std::string& json);

    bool ReceiveHostMessage(std::string_view method, const std::string& data) override;

private:
    Engine::Routine RetryAfter(double seconds);
};

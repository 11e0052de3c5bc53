#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Device
{
// The outside analytics service and the check of the platform services it depends on,
// headless: it records every call for tests and sends nothing anywhere.
//
// The dependency check answers with a settable status (0 means available, the default). The
// answer arrives at once unless a test holds it back.
//
// Main thread only.
class AnalyticsService
{
public:
    // The service's application object.
    class App
    {
    public:
        explicit App(std::string name) : _name(std::move(name)) {}
        const std::string& Name() const { return _name; }

    private:
        std::string _name;
    };

    struct Call
    {
        std::string Method;  // "LogEvent", "SetUserId"
        std::string Name;    // event name or user id
        std::string ParameterKey;
        std::string ParameterValue;
    };

    // Starts one check; nothing when a check runs or has answered.
    static void RequestStatusAsync();
    static bool IsStatusReceived();
    static bool IsStatusRequesting();
    static int32_t Status();
    static int32_t StatusRequests();

    // The status the next check answers, and whether its answer waits for ReleaseStatus.
    static void SetStatusAnswer(int32_t status);
    static void HoldStatusAnswer(bool hold);
    static void ReleaseStatus();

    static std::shared_ptr<App> DefaultInstance();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameterKey,
                         const std::string& parameterValue);
    static void SetUserId(const std::string& userId);

    static const std::vector<Call>& Calls();
    static void ClearCalls();
};
}  // namespace Device

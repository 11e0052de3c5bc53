#include "platform/device/AnalyticsService.h"

#include "platform/core/StaticState.h"

namespace Device
{
namespace
{
struct State
{
    int32_t answer = 0;
    bool hold = false;
    bool requesting = false;
    bool received = false;
    int32_t status = 0;
    int32_t requests = 0;
    std::shared_ptr<AnalyticsService::App> app;
    std::vector<AnalyticsService::Call> calls;
};

State& TheState()
{
    static State state;
    return state;
}

STATIC_STATE_RESET(AnalyticsService, [] { TheState() = State(); });
}  // namespace

void AnalyticsService::RequestStatusAsync()
{
    State& state = TheState();
    if (state.requesting || state.received)
        return;
    ++state.requests;
    state.requesting = true;
    if (!state.hold)
        ReleaseStatus();
}

bool AnalyticsService::IsStatusReceived()
{
    return TheState().received;
}

bool AnalyticsService::IsStatusRequesting()
{
    return TheState().requesting;
}

int32_t AnalyticsService::Status()
{
    return TheState().status;
}

int32_t AnalyticsService::StatusRequests()
{
    return TheState().requests;
}

void AnalyticsService::SetStatusAnswer(int32_t status)
{
    TheState().answer = status;
}

void AnalyticsService::HoldStatusAnswer(bool hold)
{
    TheState().hold = hold;
}

void AnalyticsService::ReleaseStatus()
{
    State& state = TheState();
    if (!state.requesting)
        return;
    state.requesting = false;
    state.received = true;
    state.status = state.answer;
}

std::shared_ptr<AnalyticsService::App> AnalyticsService::DefaultInstance()
{
    State& state = TheState();
    if (!state.app)
        state.app = std::make_shared<App>("[DEFAULT]");
    return state.app;
}

void AnalyticsService::LogEvent(const std::string& name)
{
    TheState().calls.push_back({"LogEvent", name, "", ""});
}

void AnalyticsService::LogEvent(const std::string& name, const std::string& parameterKey,
                                const std::string& parameterValue)
{
    TheState().calls.push_back({"LogEvent", name, parameterKey, parameterValue});
}

void AnalyticsService::SetUserId(const std::string& userId)
{
    TheState().calls.push_back({"SetUserId", userId, "", ""});
}

const std::vector<AnalyticsService::Call>& AnalyticsService::Calls()
{
    return TheState().calls;
}

void AnalyticsService::ClearCalls()
{
    TheState().calls.clear();
}
}  // namespace Device

/*
 * Turns the service's operations into entries of one in-memory call list, kept in call order. The
 * advertising id has a settable answer and a read counter in the same state, and using them adds
 * no entry. The events are separate static members that nothing here raises.
 */
#include "platform/device/AttributionService.h"

#include "platform/core/StaticState.h"

namespace Device
{
::Event<std::string> AttributionService::DeepLinkReceived;
::Event<std::string> AttributionService::RequestResponse;
::Event<std::string> AttributionService::InAppResponse;

namespace
{
struct State
{
    bool started = false;
    std::optional<std::string> advertisingId;
    int32_t advertisingIdReads = 0;
    std::vector<AttributionService::Call> calls;
};

// Constructed at first use, so a call made during another file's static initialisation still finds
// a complete State.
State& TheState()
{
    static State state;
    return state;
}

void Record(std::string method, std::string name, AttributionService::EventValues values = {})
{
    TheState().calls.push_back({std::move(method), std::move(name), std::move(values)});
}

STATIC_STATE_RESET(AttributionService,
                   []
                   {
                       // A fresh State covers only its own fields; the events live outside it and
                       // are cleared one by one.
                       TheState() = State();
                       AttributionService::DeepLinkReceived.Clear();
                       AttributionService::RequestResponse.Clear();
                       AttributionService::InAppResponse.Clear();
                   });
}  // namespace

void AttributionService::Start()
{
    TheState().started = true;
    Record("Start", "");
}

bool AttributionService::IsStarted()
{
    return TheState().started;
}

void AttributionService::SetCustomerUserId(const std::string& userId)
{
    Record("SetCustomerUserId", userId);
}

void AttributionService::SendEvent(const std::string& name, const EventValues& values)
{
    Record("SendEvent", name, values);
}

void AttributionService::UpdateUninstallToken(const std::string& token)
{
    Record("UpdateUninstallToken", token);
}

std::optional<std::string> AttributionService::AdvertisingId()
{
    // Counts the read even when the answer is nullopt.
    ++TheState().advertisingIdReads;
    return TheState().advertisingId;
}

void AttributionService::SetAdvertisingIdAnswer(std::optional<std::string> answer)
{
    TheState().advertisingId = std::move(answer);
}

int32_t AttributionService::AdvertisingIdReads()
{
    return TheState().advertisingIdReads;
}

// Refers to the live list, so a later recorded call may reallocate it and invalidate references to
// its elements.
const std::vector<AttributionService::Call>& AttributionService::Calls()
{
    return TheState().calls;
}

void AttributionService::ClearCalls()
{
    // Leaves the started flag, the advertising id and its read count untouched.
    TheState().calls.clear();
}
}  // namespace Device

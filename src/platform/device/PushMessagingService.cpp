/*
 * Holds the registration token and the collection switch, and passes tokens and pushes on to
 * subscribers through two events. Tests play the service by calling SetToken and ReceiveMessage;
 * unlike the client's own calls, these aren't recorded.
 */
#include "platform/device/PushMessagingService.h"

#include <utility>

#include "platform/core/StaticState.h"

namespace Device
{
namespace
{
struct State
{
    bool collection = false;
    std::string token;
    CallRecorder calls;
};

State state;
// The events live outside State and are cleared rather than replaced on reset, so references
// handed out by TokenReceived and MessageReceived stay valid, though the subscriptions are gone.
Event<std::string> tokenReceived;
Event<std::map<std::string, std::string>> messageReceived;

STATIC_STATE_RESET(PushMessagingService,
                   []
                   {
                       state = State{};
                       tokenReceived.Clear();
                       messageReceived.Clear();
                   });
}  // namespace

void PushMessagingService::SetAnalyticsCollectionEnabled(bool enabled)
{
    state.calls.Record("SetAnalyticsCollectionEnabled", {enabled ? "true" : "false"});
    state.collection = enabled;
}

bool PushMessagingService::AnalyticsCollectionEnabled()
{
    return state.collection;
}

std::string PushMessagingService::Token()
{
    return state.token;
}

void PushMessagingService::SetToken(std::string token)
{
    // Stored before the event is raised, so a handler that reads Token() gets the new one. Setting
    // the same token again raises the event again.
    state.token = std::move(token);
    tokenReceived.Invoke(state.token);
}

Event<std::string>& PushMessagingService::TokenReceived()
{
    return tokenReceived;
}

// The data goes to the event and isn't kept here, so it can't be read back afterwards.
void PushMessagingService::ReceiveMessage(const std::map<std::string, std::string>& data)
{
    messageReceived.Invoke(data);
}

Event<std::map<std::string, std::string>>& PushMessagingService::MessageReceived()
{
    return messageReceived;
}

void PushMessagingService::CFMS_SetParameter(const std::string& key, const std::string& value)
{
    state.calls.Record("CFMS_SetParameter", {key, value});
}

CallRecorder& PushMessagingService::Calls()
{
    return state.calls;
}
}  // namespace Device

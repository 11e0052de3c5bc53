#include "services/device/AgeSignalsCaller.h"

#include <algorithm>

#include "net/JSON.h"
#include "platform/core/StaticState.h"
#include "platform/device/PlayAgeSignalsBridge.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace
{
struct AgeSignalsState
{
    Engine::Ref<AgeSignalsCaller> instance;
    Event<AgeSignalsCaller::Result, bool, std::string> onResult;
};

AgeSignalsState& State()
{
    static auto* state = new AgeSignalsState;
    return *state;
}

STATIC_STATE_RESET(AgeSignalsCaller,
                   []
                   {
                       State().instance = nullptr;
                       State().onResult.Clear();
                   });

// A member of the answer as text; "" when the answer is no object or lacks it.
std::string Member(const SimpleJson::JSONNodePtr& root, std::string_view key)
{
    SimpleJson::JSONNodePtr value;
    if (!root || !root->TryGetValue(key, value) || SimpleJson::JSONNode::IsNull(value))
        return {};
    return value->Value();
}
}  // namespace

AgeSignalsCaller* AgeSignalsCaller::Instance()
{
    auto& state = State();
    if (!state.instance)
    {
        if (Engine::SceneObject* object = Engine::SceneObject::Create(ObjectName))
            state.instance = object->AddComponent<AgeSignalsCaller>();
    }
    return state.instance.Get();
}

Event<AgeSignalsCaller::Result, bool, std::string>& AgeSignalsCaller::OnResult()
{
    return State().onResult;
}

void AgeSignalsCaller::Call()
{
    Attempts = 0;
    Request();
}

void AgeSignalsCaller::Request()
{
    ++Attempts;
    Device::PlayAgeSignalsBridge::checkAgeSignals(Owner()->Name(), "OnAgeSignalsSuccess",
                                                  "OnAgeSignalsError");
}

bool AgeSignalsCaller::IsUnrestricted(const std::string& json)
{
    auto root = SimpleJson::JSON::Parse(json);
    const std::string status = Member(root, "userStatus");
    if (status.empty() || status == "null")
        return true;
    if (status == "VERIFIED" || status == "DECLARED")
    {
        const std::string lower = Member(root, "ageLower");
        SimpleJson::JSONNodePtr node;
        const int32_t ageLower = lower.empty() || !root->TryGetValue("ageLower", node) ? -1 : node->PeekInt();
        return ageLower > 17;
    }
    return false;
}

void AgeSignalsCaller::OnAgeSignalsSuccess(const std::string& json)
{
    OnResult().Invoke(Result::Success, IsUnrestricted(json), json);
}

void AgeSignalsCaller::OnAgeSignalsError(const std::string& json)
{
    if (Attempts >= 1 && Attempts <= static_cast<int32_t>(RetryDelays.size()) && IsRetryable(json))
    {
        StartRoutine(RetryAfter(RetryDelays[static_cast<size_t>(Attempts - 1)]));
        return;
    }
    OnResult().Invoke(Result::Error, false, json);
}

Engine::Routine AgeSignalsCaller::RetryAfter(double seconds)
{
    co_await Engine::RealSeconds(seconds);
    Request();
}

bool AgeSignalsCaller::IsRetryable(const std::string& json)
{
    const std::string code = Member(SimpleJson::JSON::Parse(json), "errorCode");
    return std::find(RetryableErrors.begin(), RetryableErrors.end(), code) != RetryableErrors.end();
}

bool AgeSignalsCaller::ReceiveHostMessage(std::string_view method, const std::string& data)
{
    if (method == "OnAgeSignalsSuccess")
        OnAgeSignalsSuccess(data);
    else if (method == "OnAgeSignalsError")
        OnAgeSignalsError(data);
    else
        return false;
    return true;
}

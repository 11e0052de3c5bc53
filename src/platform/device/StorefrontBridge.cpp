#include "platform/device/StorefrontBridge.h"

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
    StorefrontBridge::Mode mode = StorefrontBridge::Mode::Error;
    std::string text = "unavailable";
    CallRecorder calls;
};

State state;

STATIC_STATE_RESET(StorefrontBridge, [] { state = State{}; });
}  // namespace

void StorefrontBridge::getStoreCountry(const std::string& objectName, const std::string& successMethod,
                                       const std::string& errorMethod)
{
    state.calls.Record("getStoreCountry", {objectName, successMethod, errorMethod});
    switch (state.mode)
    {
        case Mode::Success:
            HostMessages::Send(objectName, successMethod, state.text);
            break;
        case Mode::Error:
            HostMessages::Send(objectName, errorMethod, state.text);
            break;
        case Mode::Silent:
            break;
        case Mode::Throw:
            throw std::runtime_error("java.lang.ClassNotFoundException: StorefrontBridge");
    }
}

void StorefrontBridge::SetAnswer(Mode mode, std::string text)
{
    state.mode = mode;
    state.text = std::move(text);
}

CallRecorder& StorefrontBridge::Calls()
{
    return state.calls;
}
}  // namespace Device

/*
 * Answers audio queries from one settable block of values. Each query first goes through a shared
 * helper that records the Java method name with its arguments as text and throws when failure is
 * switched on; only then is the stored answer read. Set and Calls bypass that helper, so they keep
 * working while queries fail.
 */
#include "platform/device/AudioManagerService.h"

#include <stdexcept>
#include <string>

#include "platform/core/StaticState.h"

namespace Device
{
namespace
{
struct State
{
    AudioManagerService::Answers answers;
    CallRecorder calls;
};

State state;

STATIC_STATE_RESET(AudioManagerService, [] { state = State{}; });

void Call(const char* name, std::vector<std::string> args = {})
{
    // Recorded before the throw, so a failing query still appears in the call list.
    state.calls.Record(name, std::move(args));
    // The flag is not consumed: queries keep throwing until it is turned off. The text ends in the
    // query's name, as in "java.lang.RuntimeException: getStreamVolume".
    if (state.answers.failing)
        throw std::runtime_error(std::string("java.lang.RuntimeException: ") + name);
}
}  // namespace

bool AudioManagerService::GetService()
{
    Call("getSystemService", {"audio"});
    return state.answers.serviceAvailable;
}

int32_t AudioManagerService::getActivePlaybackConfigurationsSize()
{
    Call("getActivePlaybackConfigurations");
    return state.answers.activePlaybacks;
}

int32_t AudioManagerService::getStreamVolume(int32_t stream)
{
    Call("getStreamVolume", {std::to_string(stream)});
    // The stream number is recorded but does not select a volume; all streams share this answer.
    return state.answers.volume;
}

int32_t AudioManagerService::getStreamMinVolume(int32_t stream)
{
    Call("getStreamMinVolume", {std::to_string(stream)});
    return state.answers.minVolume;
}

int32_t AudioManagerService::getStreamMaxVolume(int32_t stream)
{
    Call("getStreamMaxVolume", {std::to_string(stream)});
    return state.answers.maxVolume;
}

bool AudioManagerService::isWiredHeadsetOn()
{
    Call("isWiredHeadsetOn");
    return state.answers.wiredHeadset;
}

bool AudioManagerService::isBluetoothA2dpOn()
{
    Call("isBluetoothA2dpOn");
    return state.answers.bluetoothA2dp;
}

std::vector<int32_t> AudioManagerService::getDevices(int32_t flags)
{
    Call("getDevices", {std::to_string(flags)});
    // The flags do not filter the list.
    return state.answers.outputDevices;
}

AudioManagerService::Answers& AudioManagerService::Set()
{
    return state.answers;
}

CallRecorder& AudioManagerService::Calls()
{
    return state.calls;
}
}  // namespace Device

#include "services/device/DeviceSoundStateChecker.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "app/CoreBase.h"
#include "app/Game.h"
#include "platform/core/MathEx.h"
#include "platform/core/StaticState.h"
#include "platform/device/AudioManagerService.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Application.h"
#include "services/sound/SoundManager.h"
#include "ui/PersistentRoutines.h"

using Device::AudioManagerService;
using Device::DeviceInfo;

namespace
{
struct CheckerState
{
    std::unique_ptr<DeviceSoundStateChecker> instance;
    Event<> changed;
    std::function<bool()> soundStateEnabled;
};

CheckerState& State()
{
    static auto* state = new CheckerState;
    return *state;
}

STATIC_STATE_RESET(DeviceSoundStateChecker,
                   []
                   {
                       State().instance.reset();
                       State().changed.Clear();
                       State().soundStateEnabled = nullptr;
                   });

bool OnAndroid()
{
    return Engine::Application::PlatformName() == "Android";
}

// Android output device types that are headphones of some kind.
constexpr int32_t HeadsetTypes[] = {3, 4, 5, 7, 8, 22};
}  // namespace

DeviceSoundStateChecker& DeviceSoundStateChecker::Instance()
{
    auto& state = State();
    if (!state.instance)
    {
        state.instance.reset(new DeviceSoundStateChecker());
        DeviceSoundStateChecker& checker = *state.instance;
        checker._host = CoreBase::PersistentRoutines();
        if (checker._host)
            checker._poll = checker._host->StartRoutine(checker.Poll());
    }
    return *state.instance;
}

Event<>& DeviceSoundStateChecker::Changed()
{
    return State().changed;
}

void DeviceSoundStateChecker::SetSoundStateEnabled(std::function<bool()> enabled)
{
    State().soundStateEnabled = std::move(enabled);
}

DeviceSoundStateChecker::DeviceSoundStateChecker() = default;

DeviceSoundStateChecker::~DeviceSoundStateChecker()
{
    if (PersistentRoutines* host = _host.Get())
    {
        host->StopRoutine(_poll);
        host->StopRoutine(_changed);
    }
}

Engine::Routine DeviceSoundStateChecker::Poll()
{
    co_await Engine::Seconds(PollSeconds);
    _isFirstPoll = true;
    while (true)
    {
        if (Game::Current())
        {
            bool changed = ChangeChecker(_isExternalMusicPlaying, GetExternalMusicPlaying());
            changed |=
                ChangeChecker(_isGameMusicPlaying, SoundManager::IsMusicOn() && !_isExternalMusicPlaying);
            const auto& enabled = State().soundStateEnabled;
            if (!enabled || enabled())
            {
                changed |= ChangeChecker(_systemVolume, GetSystemVolume());
                changed |= ChangeChecker(_isHeadset, GetDetectHeadset());
            }
            if (changed)
            {
                if (_isFirstPoll)
                    _isFirstPoll = false;
                else if (_host)
                    _changed = _host->StartRoutine(RaiseChangedLater());
            }
        }
        co_await Engine::Seconds(PollSeconds);
    }
}

Engine::Routine DeviceSoundStateChecker::RaiseChangedLater()
{
    co_await Engine::Seconds(ChangedDelay);
    State().changed.Invoke();
}

bool DeviceSoundStateChecker::AudioService()
{
    if (_audioService < 0)
    {
        try
        {
            _audioService = AudioManagerService::GetService() ? 1 : 0;
        }
        catch (const std::exception&)
        {
            _audioService = 0;
        }
    }
    return _audioService == 1;
}

bool DeviceSoundStateChecker::GetExternalMusicPlaying()
{
    if (!OnAndroid() || DeviceInfo::AndroidApiLevel() < 26)
        return false;
    try
    {
        // The game's own playback is one of the active ones.
        return AudioService() && AudioManagerService::getActivePlaybackConfigurationsSize() > 1;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

int32_t DeviceSoundStateChecker::GetSystemVolume()
{
    if (!OnAndroid())
        return 0;
    try
    {
        if (!AudioService())
            return 0;
        const int32_t stream = AudioManagerService::StreamMusic;
        const int32_t current = AudioManagerService::getStreamVolume(stream);
        const int32_t min =
            DeviceInfo::AndroidApiLevel() >= 28 ? AudioManagerService::getStreamMinVolume(stream) : 0;
        const int32_t max = AudioManagerService::getStreamMaxVolume(stream);
        // A range of no width (or an inverted one) has no fraction to give.
        if (max <= min)
            return 0;
        const int32_t clamped = std::clamp(current, min, max);
        const double fraction = static_cast<double>(clamped - min) / (static_cast<double>(max) - min);
        return MathEx::ToInt32(MathEx::Clamp(fraction, 0.0, 1.0) * 100.0);
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

bool DeviceSoundStateChecker::GetDetectHeadset()
{
    if (!OnAndroid())
        return false;
    try
    {
        if (!AudioService())
            return false;
        if (DeviceInfo::AndroidApiLevel() < 23)
            return AudioManagerService::isWiredHeadsetOn() || AudioManagerService::isBluetoothA2dpOn();
        for (int32_t type : AudioManagerService::getDevices(AudioManagerService::GetDevicesOutputs))
        {
            if (std::find(std::begin(HeadsetTypes), std::end(HeadsetTypes), type) != std::end(HeadsetTypes))
                return true;
        }
        return false;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHost.h"

class PersistentRoutines;

// Watches the device's audio every two seconds of game time: whether another application plays
// music, whether the game's music is audible, the media volume and headphones. Raises Changed
// 0.3 s after a poll that saw a change, except for the first change after start. The probes ask
// the Android audio manager; off Android or on any error they answer nothing playing, 0 and no
// headphones.
class DeviceSoundStateChecker
{
public:
    static constexpr double PollSeconds = 2.0;
    static constexpr double ChangedDelay = 0.3;

    // Made on first use; polls for the rest of the process on the persistent routine host.
    static DeviceSoundStateChecker& Instance();
    static Event<>& Changed();

    // The analytics configuration's "soundState" switch (on when absent): off, volume and
    // headphones are neither measured nor reported. The configuration installs its reader.
    static void SetSoundStateEnabled(std::function<bool()> enabled);

    ~DeviceSoundStateChecker();
    DeviceSoundStateChecker(const DeviceSoundStateChecker&) = delete;
    DeviceSoundStateChecker& operator=(const DeviceSoundStateChecker&) = delete;

    bool IsGameMusicPlaying() const { return _isGameMusicPlaying; }
    bool IsExternalMusicPlaying() const { return _isExternalMusicPlaying; }
    // Percent 0 to 100; -1 until first measured.
    int32_t SystemVolume() const { return _systemVolume; }
    bool IsHeadset() const { return _isHeadset; }

    bool GetExternalMusicPlaying();
    int32_t GetSystemVolume();
    bool GetDetectHeadset();

    template <class T>
    static bool ChangeChecker(T& field, T value)
    {
        const bool changed = field != value;
        field = value;
        return changed;
    }

private:
    DeviceSoundStateChecker();
    Engine::Routine Poll();
    Engine::Routine RaiseChangedLater();
    bool AudioService();

    bool _isGameMusicPlaying = false;
    bool _isExternalMusicPlaying = false;
    int32_t _systemVolume = -1;
    bool _isHeadset = false;
    bool _isFirstPoll = false;
    int32_t _audioService = -1;  // -1 not asked yet, 0 none, 1 there
    Engine::Ref<PersistentRoutines> _host;
    Engine::RoutineHandle _poll;
    Engine::RoutineHandle _changed;
};

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace Audio
{
class AudioSource;
}

namespace Social::Sound
{
// One platform audio source of a sound group, on the group's scene object. A source is idle when
// it has no clip: a sound that ends or is stopped clears the clip, which returns the source to
// its pool.
class SoundSource : public Engine::Behaviour
{
public:
    SoundSource();

    // The play id, drawn when the component is made: 36 lower-case hexadecimal digits and hyphens.
    const std::string& Guid() const { return _guid; }
    // The instance id as decimal text; names the end-of-sound wait.
    std::string UniqueID() const;

    Audio::AudioClipPtr Clip();
    void SetClip(Audio::AudioClipPtr clip);
    float Time();
    void SetTime(float seconds);
    bool Loop();
    void SetLoop(bool loop);
    int32_t Priority();
    void SetPriority(int32_t priority);
    float Volume();
    // Clamped to [0, 1].
    void SetVolume(float volume);
    bool IsPlaying();
    void Pause();

    // Plays the clip; when it is not looping, the callback runs once it has played to its end
    // (after the clip is cleared). Without a clip nothing plays and the callback is dropped.
    void Play(std::function<void()> callback);
    // Stops, clears the clip and cancels the end wait: the callback of a stopped sound never runs.
    void Stop();

    // The platform source, added to this object on first use; null when that fails.
    Audio::AudioSource* Source();

private:
    Engine::Routine WaitForEnd(double seconds);
    void SoundPlayedHandler();
    void CancelWait();

    Engine::Ref<Audio::AudioSource> _source;
    std::function<void()> _callback;
    std::string _guid;
    Engine::RoutineHandle _wait;
};
}  // namespace Social::Sound

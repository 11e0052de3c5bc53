#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace Audio
{
// A source that plays one clip, as a state model: nothing is heard. Its playback position runs on
// the engine's unscaled frame time (sound goes on while the game's time is scaled), times the
// pitch; a clip that is not looping stops at its end, a looping one wraps.
class AudioSource : public Engine::Component
{
public:
    const AudioClipPtr& Clip() const { return _clip; }
    // Changing the clip stops the source.
    void SetClip(AudioClipPtr clip);

    float Volume() const { return _volume; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch) { _pitch = pitch; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    // 0 (highest) to 256; 128 by default.
    int32_t Priority() const { return _priority; }
    void SetPriority(int32_t priority);

    // Plays from the current position (0 after Stop or at a clip's end). Nothing without a clip.
    void Play();
    // Stops and rewinds.
    void Stop();
    // Holds the position; Play or UnPause goes on from it.
    void Pause();
    void UnPause();
    bool IsPlaying() const;

    // Seconds into the clip.
    float Time() const;
    // Clamped to the clip's length.
    void SetTime(float seconds);

    // Times Play started playback, for tests.
    int32_t PlayCount() const { return _playCount; }

private:
    // Seconds of the clip played by now, unwrapped and unclamped.
    double Elapsed() const;
    void Settle();

    AudioClipPtr _clip;
    float _volume = 1.f;
    float _pitch = 1.f;
    bool _loop = false;
    int32_t _priority = 128;
    bool _playing = false;
    bool _paused = false;
    double _position = 0;  // clip seconds at _anchor
    double _anchor = 0;    // unscaled time when playback last started
    int32_t _playCount = 0;
};

// Marks the scene's listener; the sound service puts its sources on the listener's object.
class AudioListener : public Engine::Component
{
};
}  // namespace Audio

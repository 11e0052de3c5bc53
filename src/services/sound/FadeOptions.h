#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Social::Sound::SoundAnimations
{
class FadeAnimator;

enum class FadeType : int32_t
{
    In = 0,
    Out = 1,
};

enum class FadeStepType : int32_t
{
    PerFrame = 0,
    PerSecond = 1,
    Time = 2,
};

// One fade. ChangeValue is the step per frame (PerFrame), the step per second (PerSecond) or the
// duration in seconds (Time); its sign must lead toward VolumeTo.
struct FadeOptions
{
    FadeType Type = FadeType::In;
    float Delay = 0.f;
    float VolumeTo = 0.f;
    float ChangeValue = 0.f;
    FadeStepType ChangeType = FadeStepType::PerFrame;
    // Run when the fade ends (cancelled false) or is replaced or stopped (cancelled true).
    std::function<void(FadeAnimator* animator, bool cancelled)> Callback;

    // "Fade{0}:{1}:{2}:{3}" with Type, VolumeTo, ChangeValue and ChangeType.
    std::string ToString() const;

    static const FadeOptions MusicFadeOut;
    static const FadeOptions MusicFadeIn;
    static const FadeOptions SoundFadeOut;
    static const FadeOptions SoundFadeIn;
    static const FadeOptions RorerodBattleMusicFadeOut;
    static const FadeOptions RorerodBattleMusicFadeIn;

    // MusicFadeIn when fade is true, MusicFadeOut otherwise.
    static FadeOptions GetMusicFadeOptionFromBool(bool fade);

    // A copy with a completion action.
    FadeOptions WithCallback(std::function<void(FadeAnimator*, bool)> callback) const;
};
}  // namespace Social::Sound::SoundAnimations

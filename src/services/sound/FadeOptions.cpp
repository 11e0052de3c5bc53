/*
 * Defines the ready-made fades and the helpers that pick, copy or print them. The presets are
 * shared constants with no callback, so a caller that needs one takes a copy through WithCallback.
 * Their steps are signed: negative ones go with fade-outs, positive ones with fade-ins.
 */
#include "services/sound/FadeOptions.h"

#include "platform/core/Format.h"
#include "services/sound/Music.h"

namespace Social::Sound::SoundAnimations
{
namespace
{
constexpr float Max = Music::MaxMusicVolume;
constexpr float Min = Music::MinMusicVolume;

const char* Name(FadeType type)
{
    return type == FadeType::In ? "In" : "Out";
}

const char* Name(FadeStepType type)
{
    switch (type)
    {
        case FadeStepType::PerFrame:
            return "PerFrame";
        case FadeStepType::PerSecond:
            return "PerSecond";
        case FadeStepType::Time:
            return "Time";
    }
    return "";
}
}  // namespace

const FadeOptions FadeOptions::MusicFadeOut{FadeType::Out, 0.f, Min, -0.5f, FadeStepType::PerSecond, {}};
// The step equals the whole range, so a climb from Min to Max takes about one second.
const FadeOptions FadeOptions::MusicFadeIn{FadeType::In, 0.f, Max, Max - Min, FadeStepType::PerSecond, {}};
const FadeOptions FadeOptions::SoundFadeOut{FadeType::Out,          0.f, 0.75f * Max, -0.5f,
                                            FadeStepType::PerFrame, {}};
// Holds the volume for 0.3 seconds before the first step.
const FadeOptions FadeOptions::SoundFadeIn{FadeType::In, 0.3f, Max, 0.4f, FadeStepType::PerSecond, {}};
// A fall from Max to 0 at 0.4 of Max per second takes about 2.5 seconds.
const FadeOptions FadeOptions::RorerodBattleMusicFadeOut{FadeType::Out,           0.f, 0.f, -0.4f * Max,
                                                         FadeStepType::PerSecond, {}};
const FadeOptions FadeOptions::RorerodBattleMusicFadeIn{
    FadeType::In, 0.f, Max, 0.6f * Max, FadeStepType::PerSecond, {}};

std::string FadeOptions::ToString() const
{
    return Format("Fade{0}:{1}:{2}:{3}", Name(Type), VolumeTo, ChangeValue, Name(ChangeType));
}

FadeOptions FadeOptions::GetMusicFadeOptionFromBool(bool fade)
{
    return fade ? MusicFadeIn : MusicFadeOut;
}

FadeOptions FadeOptions::WithCallback(std::function<void(FadeAnimator*, bool)> callback) const
{
    FadeOptions copy = *this;
    copy.Callback = std::move(callback);
    return copy;
}
}  // namespace Social::Sound::SoundAnimations

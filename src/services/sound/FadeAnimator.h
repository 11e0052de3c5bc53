#pragma once

#include <cstdint>

#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHost.h"
#include "services/sound/FadeOptions.h"
#include "services/sound/VolumeLimiter.h"

namespace Social::Sound::SoundAnimations
{
// A volume limiter that runs one fade at a time, one step per frame on the scaled frame time.
// Its fade routine runs on the animator itself, so it can never outlive it. A fade ends when the
// volume is at its target or past it, within the limiter's THRESHOLD.
class FadeAnimator : public VolumeLimiter, public Engine::RoutineHost
{
public:
    // The running fade; all zero when idle.
    const FadeOptions& Options() const { return _options; }
    bool IsAnimating() const { return static_cast<bool>(_coroutine) && IsRoutineRunning(_coroutine); }

    // Cancels the running fade (its callback runs with cancelled = true) and starts this one; its
    // first step runs at once. A start asked for from inside that cancel callback is dropped.
    void StartFade(FadeOptions options);
    void StopFade() { StopFadeInternal(true); }

protected:
    // Stops the routine, resets the options and runs their callback; the volume stays.
    virtual void StopFadeInternal(bool cancelled);

private:
    Engine::Routine Fade();
    bool Reached(float volume) const;

    FadeOptions _options;
    Engine::RoutineHandle _coroutine;
    bool _isStarting = false;
    uint64_t _generation = 0;
};
}  // namespace Social::Sound::SoundAnimations

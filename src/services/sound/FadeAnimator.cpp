#include "services/sound/FadeAnimator.h"

#include <utility>

#include "platform/core/MathEx.h"
#include "platform/engine/Time.h"

namespace Social::Sound::SoundAnimations
{
void FadeAnimator::StartFade(FadeOptions options)
{
    if (_isStarting)
        return;
    _isStarting = true;
    StopFadeInternal(true);
    _options = std::move(options);
    const uint64_t generation = ++_generation;
    _isStarting = false;
    // The first step may end the fade at once, and its callback may start another: keep the
    // handle only while this fade is still the current one.
    Engine::RoutineHandle handle = StartRoutine(Fade());
    if (_generation == generation && IsRoutineRunning(handle))
        _coroutine = handle;
}

void FadeAnimator::StopFadeInternal(bool cancelled)
{
    auto callback = std::move(_options.Callback);
    if (_coroutine)
        StopRoutine(_coroutine);
    _coroutine = {};
    ++_generation;
    _options = FadeOptions{};
    if (callback)
        callback(this, cancelled);
}

bool FadeAnimator::Reached(float volume) const
{
    // Within the limiter's threshold counts as there: a volume that close cannot be moved onto the
    // target, and the fade would never end.
    return _options.Type == FadeType::In ? volume >= _options.VolumeTo - THRESHOLD
                                         : volume <= _options.VolumeTo + THRESHOLD;
}

Engine::Routine FadeAnimator::Fade()
{
    // A volume change notifies the groups; should one of them start another fade here, this one
    // has been replaced and must not touch the new one.
    const uint64_t mine = _generation;
    double delay = _options.Delay;
    while (delay > 0)
    {
        co_await Engine::NextFrame();
        delay -= Engine::Time::DeltaTime();
    }
    if (Reached(Volume()))
    {
        StopFadeInternal(false);
        co_return;
    }
    if (_options.ChangeType == FadeStepType::Time)
    {
        const float from = Volume();
        double t = 0;
        while (true)
        {
            // A duration of 0 or less ends at the first step.
            if (t >= _options.ChangeValue)
            {
                SetVolume(_options.VolumeTo);
                if (_generation == mine)
                    StopFadeInternal(false);
                co_return;
            }
            const auto share = MathEx::Clamp01(static_cast<float>(t / _options.ChangeValue));
            SetVolume(from + share * (_options.VolumeTo - from));
            if (_generation != mine)
                co_return;
            co_await Engine::NextFrame();
            t += Engine::Time::DeltaTime();
        }
    }
    while (true)
    {
        if (Reached(Volume()))
        {
            SetVolume(_options.VolumeTo);
            if (_generation == mine)
                StopFadeInternal(false);
            co_return;
        }
        float step = _options.ChangeValue;
        if (_options.ChangeType == FadeStepType::PerSecond)
            step = static_cast<float>(step * Engine::Time::DeltaTime());
        float volume = Volume() + step;
        if (Reached(volume))
            volume = _options.VolumeTo;
        SetVolume(volume);
        if (_generation != mine)
            co_return;
        co_await Engine::NextFrame();
    }
}
}  // namespace Social::Sound::SoundAnimations

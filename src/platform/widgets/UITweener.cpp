/*
 * Advances a factor over time, shapes it and passes it to OnUpdate of the derived tween. Step
 * keeps the clock, the wrap and the end of a run, while Sample only shapes a given factor and
 * stores nothing. The sign of _amountPerDelta is the direction, so Play, Toggle and PingPong turn
 * a tween by changing that sign.
 */
#include "platform/widgets/UITweener.h"

#include <cmath>
#include <numbers>

#include "platform/core/MathEx.h"
#include "platform/engine/Time.h"

namespace Toolkit
{
UITweener* UITweener::current = nullptr;

void UITweener::DescribeFields(FieldList& fields)
{
    fields.Add("method", &UITweener::method);
    fields.Add("style", &UITweener::style);
    fields.Add("animationCurve", &UITweener::animationCurve);
    fields.Add("ignoreTimeScale", &UITweener::ignoreTimeScale);
    fields.Add("delay", &UITweener::delay);
    fields.Add("duration", &UITweener::duration);
    fields.Add("steeperCurves", &UITweener::steeperCurves);
    fields.Add("tweenGroup", &UITweener::tweenGroup);
}

float UITweener::AmountPerDelta() const
{
    if (!(duration > 0) && !(duration < 0))
        return 1000;
    // Recomputed only when duration differs from the cached one, keeping the sign so that a new
    // duration doesn't turn the tween. A duration of 0.5 gives 2 per second.
    if (_duration != duration)
    {
        _duration = duration;
        const float amount = std::fabs(1.0f / duration);
        _amountPerDelta = _amountPerDelta < 0 ? -amount : amount;
    }
    return _amountPerDelta;
}

void UITweener::SetTweenFactor(float factor)
{
    _factor = MathEx::Clamp01(factor);
}

void UITweener::Step()
{
    const double delta = ignoreTimeScale ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
    const double time = ignoreTimeScale ? Engine::Time::UnscaledTime() : Engine::Time::TimeSinceStart();
    double counted = delta;
    // The first step counts no time, so a long frame before the start can't skip part of the
    // tween.
    if (!_started)
    {
        counted = 0;
        _started = true;
        _startTime = time + delay;
    }
    // Nothing is sampled during the delay.
    if (time < _startTime)
        return;
    const float amount = AmountPerDelta();
    _factor += duration == 0 ? 1.0f : amount * static_cast<float>(counted);
    if (style == Style::Loop)
    {
        if (_factor > 1)
            _factor -= std::floor(_factor);
    }
    else if (style == Style::PingPong)
    {
        // Overshoot is reflected, not lost: 1.1 becomes 0.9 on the way back, and -0.1 becomes 0.1.
        if (_factor > 1)
        {
            _factor = 1 - (_factor - std::floor(_factor));
            _amountPerDelta = -_amountPerDelta;
        }
        else if (_factor < 0)
        {
            _factor = -_factor;
            _factor -= std::floor(_factor);
            _amountPerDelta = -_amountPerDelta;
        }
    }
    // The comparisons are strict, so a factor landing exactly on 1 ends the run one step later.
    if (style == Style::Once && (duration == 0 || _factor > 1 || _factor < 0))
    {
        _factor = MathEx::Clamp01(_factor);
        Sample(_factor, true);
        // Disabled before the handlers run, so a handler that plays the tween again isn't undone
        // afterwards.
        SetEnabled(false);
        // If a handler restarts this tween and it ends again inside the call, onFinished isn't
        // raised a second time. The previous value is restored for nested tweens.
        if (current != this)
        {
            UITweener* before = current;
            current = this;
            onFinished.Invoke();
            current = before;
        }
    }
    else
        Sample(_factor, false);
}

void UITweener::Sample(float factor, bool finished)
{
    constexpr float Pi = std::numbers::pi_v<float>;
    float v = MathEx::Clamp01(factor);
    switch (method)
    {
        // At 0.5 this gives 0.293, and 0.086 when squared by steeperCurves.
        case Method::EaseIn:
            v = 1 - std::sin(0.5f * Pi * (1 - v));
            if (steeperCurves)
                v *= v;
            break;
        case Method::EaseOut:
            v = std::sin(0.5f * Pi * v);
            if (steeperCurves)
            {
                v = 1 - v;
                v = 1 - v * v;
            }
            break;
        case Method::EaseInOut:
            v = v - std::sin(v * 2 * Pi) / (2 * Pi);
            // Both halves are eased around the middle: the input is stretched to -1..1, shaped by
            // its distance from the ends and put back with its sign. An input of 0.25 gives 0.091
            // before this and about 0.017 after.
            if (steeperCurves)
            {
                v = v * 2 - 1;
                const float sign = v < 0 ? -1.0f : 1.0f;
                v = 1 - std::fabs(v);
                v = 1 - v * v;
                v = sign * v * 0.5f + 0.5f;
            }
            break;
        case Method::BounceIn:
        case Method::BounceOut:
        {
            // Four parabolas of the same width factor, 7.5625 being 2.75 squared, so the first
            // reaches 1 at t = 1 / 2.75. The later ones dip to 0.75, 0.9375 and 0.984375. BounceIn
            // is the same shape turned around.
            auto bounce = [](float t)
            {
                if (t < 1 / 2.75f)
                    return 7.5625f * t * t;
                if (t < 2 / 2.75f)
                {
                    t -= 1.5f / 2.75f;
                    return 7.5625f * t * t + 0.75f;
                }
                if (t < 2.5f / 2.75f)
                {
                    t -= 2.25f / 2.75f;
                    return 7.5625f * t * t + 0.9375f;
                }
                t -= 2.625f / 2.75f;
                return 7.5625f * t * t + 0.984375f;
            };
            v = method == Method::BounceOut ? bounce(v) : 1 - bounce(1 - v);
            break;
        }
        case Method::Linear:
            break;
    }
    OnUpdate(animationCurve.Empty() ? v : animationCurve.Evaluate(v), finished);
}

void UITweener::Play(bool forward)
{
    // AmountPerDelta refreshes the cached speed first; only then is the sign set. The factor is
    // kept, so a tween reversed midway returns from where it stands.
    _amountPerDelta = std::fabs(AmountPerDelta());
    if (!forward)
        _amountPerDelta = -_amountPerDelta;
    if (!Enabled())
    {
        SetEnabled(true);
        _started = false;
    }
    if (IsActiveAndEnabled())
        Step();
}

// At factor 0 the tween goes forward; anywhere else it turns around.
void UITweener::Toggle()
{
    if (_factor > 0)
        _amountPerDelta = -AmountPerDelta();
    else
        _amountPerDelta = std::fabs(AmountPerDelta());
    SetEnabled(true);
}

void UITweener::ResetToBeginning()
{
    _started = false;
    _factor = AmountPerDelta() < 0 ? 1.0f : 0.0f;
    Sample(_factor, false);
}

void UITweener::ResetToEnding()
{
    _started = false;
    _factor = AmountPerDelta() < 0 ? 0.0f : 1.0f;
    Sample(_factor, false);
}

// The duration must be set before AmountPerDelta is called, as the speed comes from it. Style and
// curve are replaced, while the easing method stays.
void UITweener::BeginRun(float runDuration, float runDelay)
{
    _started = false;
    duration = runDuration;
    delay = runDelay;
    _factor = 0;
    _amountPerDelta = std::fabs(AmountPerDelta());
    style = Style::Once;
    animationCurve = AnimationCurve::Linear01();
    SetEnabled(true);
    // The end is applied without waiting for the delay, and this branch doesn't raise onFinished
    // itself.
    if (runDuration <= 0)
    {
        Sample(1, true);
        SetEnabled(false);
    }
}
}  // namespace Toolkit

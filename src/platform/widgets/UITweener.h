#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "platform/widgets/AnimationCurve.h"
#include "platform/widgets/DelegateList.h"
#include "platform/widgets/FieldList.h"

namespace Toolkit
{
// The base of the tweens: it turns time into a factor and hands it to the derived tween's
// OnUpdate. Each frame (in Update) the factor moves by frame time / duration (real time with
// ignoreTimeScale), after `delay` seconds counted from the first update; the first update of a
// run only starts the clock. Styles: Once stops at the end (sampling it as finished, disabling
// the tween and calling onFinished), Loop wraps, PingPong turns back at either end. The sampled
// value is `animationCurve` (linear by default) at the factor clamped to 0..1 and shaped by
// `method`. A duration of 0 finishes on the first counted update.
class UITweener : public Engine::Behaviour
{
public:
    enum class Method : int32_t
    {
        Linear = 0,
        EaseIn = 1,
        EaseOut = 2,
        EaseInOut = 3,
        BounceIn = 4,
        BounceOut = 5,
    };
    enum class Style : int32_t
    {
        Once = 0,
        Loop = 1,
        PingPong = 2,
    };
    enum class Direction : int32_t
    {
        Reverse = -1,
        Toggle = 0,
        Forward = 1,
    };

    Method method = Method::Linear;
    Style style = Style::Once;
    AnimationCurve animationCurve = AnimationCurve::Linear01();
    bool ignoreTimeScale = true;
    float delay = 0;
    float duration = 1;
    bool steeperCurves = false;
    int32_t tweenGroup = 0;

    static void DescribeFields(FieldList& fields);

    // Called when a Once tween ends, with `current` set to the tween; one-shot handlers
    // (AddOnFinished) run once.
    DelegateList<> onFinished;
    void AddOnFinished(DelegateList<>::Handler handler) { onFinished.Add(std::move(handler), true); }
    static UITweener* current;

    float TweenFactor() const { return _factor; }
    void SetTweenFactor(float factor);
    Direction GetDirection() const { return AmountPerDelta() < 0 ? Direction::Reverse : Direction::Forward; }
    // Factor change per second, signed by the direction; 1000 for a duration of 0.
    float AmountPerDelta() const;
    bool IsStarted() const { return _started; }

    void Play(bool forward);
    virtual void PlayForward() { Play(true); }
    virtual void PlayReverse() { Play(false); }
    void Toggle();
    // Back to the beginning of the current direction, sampled there.
    virtual void ResetToBeginning();
    // To the end of the current direction, sampled there.
    virtual void ResetToEnding();
    // Shapes and applies a factor; `finished` tells the tween it is the last sample.
    void Sample(float factor, bool finished);

    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}
    virtual void SetCurrentValueToStart() {}
    virtual void SetCurrentValueToEnd() {}

    // The tween of type T on the object (added when missing), restarted from the beginning as
    // a Once tween of that duration; a duration of 0 or less samples the end at once and leaves
    // the tween disabled.
    template <class T>
    static T* Begin(Engine::SceneObject& object, float duration, float delay = 0)
    {
        T* tween = object.GetComponent<T>();
        if (!tween)
            tween = object.AddComponent<T>();
        if (!tween)
            return nullptr;
        tween->BeginRun(duration, delay);
        return tween;
    }

    // The frame step; public so that a tween can be run once by hand.
    void Step();

protected:
    // Samples the start, unless a play already started the clock (which would count the first
    // frame twice).
    void Start() override
    {
        if (!_started)
            Step();
    }
    void Update() override { Step(); }
    void OnDisable() override { _started = false; }
    virtual void OnUpdate(float factor, bool finished) = 0;
    void BeginRun(float runDuration, float runDelay);

    bool _started = false;
    double _startTime = 0;
    mutable float _duration = 0;
    mutable float _amountPerDelta = 1000;
    float _factor = 0;
};
}  // namespace Toolkit

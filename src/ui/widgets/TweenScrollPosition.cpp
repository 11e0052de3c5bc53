/*
 * Moves a panel's scroll position between two points. Samples are interpolated and handed to
 * setValue, which passes on only values that differ from the last one, while Begin sets up and
 * launches such a tween on an object.
 */
#include "ui/widgets/TweenScrollPosition.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(TweenScrollPosition);

void TweenScrollPosition::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UITweener::DescribeFields(fields);
    fields.Add("from", &TweenScrollPosition::from);
    fields.Add("to", &TweenScrollPosition::to);
}

Engine::Vector2 TweenScrollPosition::value() const
{
    const auto* panel = GetComponent<Toolkit::UIPanel>();
    return panel ? panel->ScrollPosition() : Engine::Vector2();
}

void TweenScrollPosition::setValue(Engine::Vector2 v)
{
    if (v == lastValue)
        return;
    lastValue = v;
    if (auto* panel = GetComponent<Toolkit::UIPanel>())
        panel->SetScrollPosition(v);
}

void TweenScrollPosition::OnUpdate(float factor, bool)
{
    // A curve that overshoots cannot scroll past either end: a factor of 1.2 counts as 1.
    const float f = MathEx::Clamp01(factor);
    setValue(from + (to - from) * f);
}

TweenScrollPosition* TweenScrollPosition::Begin(Engine::SceneObject& object, float duration,
                                                Engine::Vector2 target)
{
    auto* tween = object.GetComponent<TweenScrollPosition>();
    if (!tween)
        tween = object.AddComponent<TweenScrollPosition>();
    if (!tween)
        return nullptr;
    tween->from = tween->value();
    tween->to = target;
    // Matches the filter to the panel's present position; a value left from an earlier run could
    // otherwise make setValue skip a write that is needed.
    tween->lastValue = tween->from;
    tween->BeginRun(duration, 0);
    return tween;
}

/*
 * Implements tweens that each drive one value of their owner object. UITweener supplies the
 * factor, and OnUpdate blends `from` and `to` with it and writes the result straight to the
 * transform, widget or panel. The Begin functions take the object's present value as `from`, so a
 * new tween starts where the object is. Tweens on widgets and panels look their target up at each
 * update and do nothing when it is absent.
 */
#include "platform/widgets/Tweens.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIWidget.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(TweenPosition);
TOOLKIT_COMPONENT(TweenScale);
TOOLKIT_COMPONENT(TweenRotation);
TOOLKIT_COMPONENT(TweenAlpha);
TOOLKIT_COMPONENT(TweenColor);
TOOLKIT_COMPONENT(TweenWidth);
TOOLKIT_COMPONENT(TweenHeight);

// The base fields are added first, then this type's own. A clone copies only the fields listed in
// such tables, so a new member has to be added here to be carried over.
void TweenPosition::DescribeFields(FieldList& fields)
{
    UITweener::DescribeFields(fields);
    fields.Add("from", &TweenPosition::from);
    fields.Add("to", &TweenPosition::to);
    fields.Add("worldSpace", &TweenPosition::worldSpace);
}

// Reads in the same space SetValue writes, so a value captured here can be written back unchanged.
Engine::Vector3 TweenPosition::Value() const
{
    const Engine::Transform& t = Owner()->GetTransform();
    return worldSpace ? t.Position() : t.LocalPosition();
}

void TweenPosition::SetValue(Engine::Vector3 value)
{
    Engine::Transform& t = Owner()->GetTransform();
    if (worldSpace)
        t.SetPosition(value);
    else
        t.SetLocalPosition(value);
}

// The factor is not clamped: from 0 to 10, a factor of 1.1 writes 11. Factors 0 and 1 give exactly
// `from` and `to`.
void TweenPosition::OnUpdate(float factor, bool)
{
    SetValue(from * (1 - factor) + to * factor);
}

TweenPosition* TweenPosition::Begin(Engine::SceneObject& object, float duration, Engine::Vector3 position)
{
    auto* tween = UITweener::Begin<TweenPosition>(object, duration);
    if (!tween)
        return nullptr;
    // Captured in the space worldSpace selects at this moment, and `position` is taken in that
    // space too. Changing worldSpace afterwards would leave both ends in the wrong space.
    tween->from = tween->Value();
    tween->to = position;
    // With no time to run, the end value is written at once instead of waiting for an update.
    if (duration <= 0)
        tween->SetValue(position);
    return tween;
}

void TweenScale::DescribeFields(FieldList& fields)
{
    UITweener::DescribeFields(fields);
    fields.Add("from", &TweenScale::from);
    fields.Add("to", &TweenScale::to);
}

Engine::Vector3 TweenScale::Value() const
{
    return Owner()->GetTransform().LocalScale();
}

void TweenScale::SetValue(Engine::Vector3 value)
{
    Owner()->GetTransform().SetLocalScale(value);
}

void TweenScale::OnUpdate(float factor, bool)
{
    SetValue(from * (1 - factor) + to * factor);
}

// Starts from the current local scale; null when the base could not supply a tween.
TweenScale* TweenScale::Begin(Engine::SceneObject& object, float duration, Engine::Vector3 scale)
{
    auto* tween = UITweener::Begin<TweenScale>(object, duration);
    if (!tween)
        return nullptr;
    tween->from = tween->Value();
    tween->to = scale;
    if (duration <= 0)
        tween->SetValue(scale);
    return tween;
}

void TweenRotation::DescribeFields(FieldList& fields)
{
    UITweener::DescribeFields(fields);
    fields.Add("from", &TweenRotation::from);
    fields.Add("to", &TweenRotation::to);
}

void TweenRotation::OnUpdate(float factor, bool)
{
    // Each angle is blended as a plain number, not along the shortest turn: from 350 to 10 passes
    // through 180 at the halfway point. Use 370 as the end to turn 20 degrees forwards.
    Owner()->GetTransform().SetLocalEulerAngles(from * (1 - factor) + to * factor);
}

void TweenAlpha::DescribeFields(FieldList& fields)
{
    UITweener::DescribeFields(fields);
    fields.Add("from", &TweenAlpha::from);
    fields.Add("to", &TweenAlpha::to);
}

// A widget takes precedence over a panel, and 1 is returned when there is neither. SetValue must
// keep the same order, or Begin would capture the alpha of one and change the other.
float TweenAlpha::Value() const
{
    if (auto* widget = Owner()->GetComponent<UIWidget>())
        return widget->Alpha();
    if (auto* panel = Owner()->GetComponent<UIPanel>())
        return panel->Alpha();
    return 1;
}

void TweenAlpha::SetValue(float value)
{
    if (auto* widget = Owner()->GetComponent<UIWidget>())
        widget->SetAlpha(value);
    else if (auto* panel = Owner()->GetComponent<UIPanel>())
        panel->SetAlpha(value);
}

void TweenAlpha::OnUpdate(float factor, bool)
{
    // From 0.2 to 1, a factor of 0.5 writes 0.6.
    SetValue(from + (to - from) * factor);
}

TweenAlpha* TweenAlpha::Begin(Engine::SceneObject& object, float duration, float alpha)
{
    auto* tween = UITweener::Begin<TweenAlpha>(object, duration);
    if (!tween)
        return nullptr;
    // Must be read before `alpha` is applied below, or the start value would be lost.
    tween->from = tween->Value();
    tween->to = alpha;
    if (duration <= 0)
        tween->SetValue(alpha);
    return tween;
}

void TweenColor::DescribeFields(FieldList& fields)
{
    UITweener::DescribeFields(fields);
    fields.Add("from", &TweenColor::from);
    fields.Add("to", &TweenColor::to);
}

void TweenColor::OnUpdate(float factor, bool)
{
    // Unclamped, so a factor past 1 carries the colour beyond `to` instead of stopping there.
    if (auto* widget = Owner()->GetComponent<UIWidget>())
        widget->SetColor(Engine::Color::LerpUnclamped(from, to, factor));
}

void TweenWidth::DescribeFields(FieldList& fields)
{
    UITweener::DescribeFields(fields);
    fields.Add("from", &TweenWidth::from);
    fields.Add("to", &TweenWidth::to);
}

void TweenWidth::OnUpdate(float factor, bool)
{
    // The blend is done in floats and rounded once at the end: from 100 to 205 at factor 0.5 is
    // 152.5, which becomes 152.
    if (auto* widget = Owner()->GetComponent<UIWidget>())
        widget->SetWidth(
            MathEx::RoundToInt(static_cast<float>(from) + static_cast<float>(to - from) * factor));
}

void TweenHeight::DescribeFields(FieldList& fields)
{
    UITweener::DescribeFields(fields);
    fields.Add("from", &TweenHeight::from);
    fields.Add("to", &TweenHeight::to);
}

void TweenHeight::OnUpdate(float factor, bool)
{
    // Computed from the two ends each time, not from the widget's present height, so rounding does
    // not add up over updates.
    if (auto* widget = Owner()->GetComponent<UIWidget>())
        widget->SetHeight(
            MathEx::RoundToInt(static_cast<float>(from) + static_cast<float>(to - from) * factor));
}
}  // namespace Toolkit

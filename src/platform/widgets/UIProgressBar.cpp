/*
 * Keeps a bar's value and its picture in step. SetValue stores the clamped raw value, ForceUpdate
 * draws the snapped one from Value, and onChange follows once the drawing is done. LocalToValue
 * goes the other way, from a world point to a value. The static `current` is shared by all bars
 * and marks that handlers are running.
 */
#include "platform/widgets/UIProgressBar.h"

#include <cmath>

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/UIBasicSprite.h"
#include "platform/widgets/UIWidget.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UIProgressBar);

UIProgressBar* UIProgressBar::current = nullptr;

void UIProgressBar::DescribeFields(FieldList& fields)
{
    fields.Add("thumb", &UIProgressBar::thumb);
    fields.Add("mBG", &UIProgressBar::mBG);
    fields.Add("mFG", &UIProgressBar::mFG);
    fields.Add("mValue", &UIProgressBar::mValue);
    fields.Add("mFill", &UIProgressBar::mFill);
    fields.Add("numberOfSteps", &UIProgressBar::numberOfSteps);
    fields.Add("thumbOffset", &UIProgressBar::thumbOffset);
}

float UIProgressBar::Value() const
{
    // Steps include both ends: with 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. With 0 or 1 steps
    // the raw value is returned, which also avoids dividing by zero.
    if (numberOfSteps > 1)
        return std::round(mValue * static_cast<float>(numberOfSteps - 1)) /
               static_cast<float>(numberOfSteps - 1);
    return mValue;
}

void UIProgressBar::SetValue(float value)
{
    // NaN compares unequal to everything, itself included, so the test for an unchanged value
    // could not catch it.
    if (std::isnan(value))
        value = 0;
    const float clamped = MathEx::Clamp01(value);
    if (clamped == mValue)
        return;
    const float before = Value();
    mValue = clamped;
    ForceUpdate();
    // Compares snapped values: with 5 steps, going from 0.3 to 0.35 stays at 0.25 and raises
    // nothing. While any bar's handlers run, `current` is set, so values they set are stored and
    // drawn but raise no further onChange.
    if (before != Value() && !current)
    {
        current = this;
        onChange.Invoke();
        current = nullptr;
    }
}

void UIProgressBar::SetFillDirection(FillDirection fill)
{
    if (fill == mFill)
        return;
    mFill = fill;
    ForceUpdate();
}

void UIProgressBar::Start()
{
    OnStart();
}

void UIProgressBar::ForceUpdate()
{
    const float v = Value();
    if (UIWidget* fg = mFG.Get())
    {
        auto* sprite = dynamic_cast<UIBasicSprite*>(fg);
        // Other widgets are cut by their draw region instead, given as (x0, y0, x1, y1): at 0.25,
        // right to left shows (0.75, 0, 1, 1).
        if (sprite && sprite->GetType() == UIBasicSprite::Type::Filled)
        {
            sprite->SetFillDirection(IsHorizontal() ? UIBasicSprite::FillDirection::Horizontal
                                                    : UIBasicSprite::FillDirection::Vertical);
            sprite->SetInvert(IsInverted());
            sprite->SetFillAmount(v);
        }
        else if (IsHorizontal())
            fg->SetDrawRegion(IsInverted() ? Engine::Vector4(1 - v, 0, 1, 1) : Engine::Vector4(0, 0, v, 1));
        else
            fg->SetDrawRegion(IsInverted() ? Engine::Vector4(0, 1 - v, 1, 1) : Engine::Vector4(0, 0, 1, v));
    }
    Engine::SceneObject* thumbObject = thumb.Get();
    // The thumb follows the foreground first, while LocalToValue measures along the background
    // first.
    UIWidget* along = mFG ? mFG.Get() : mBG.Get();
    if (thumbObject && along)
    {
        const auto c = along->WorldCorners();
        Engine::Vector3 start, end;
        if (IsHorizontal())
        {
            start = Engine::Vector3::LerpUnclamped(c[0], c[1], 0.5f);
            end = Engine::Vector3::LerpUnclamped(c[2], c[3], 0.5f);
        }
        else
        {
            start = Engine::Vector3::LerpUnclamped(c[0], c[3], 0.5f);
            end = Engine::Vector3::LerpUnclamped(c[1], c[2], 0.5f);
        }
        // Makes `start` the end where the fill begins, so value 0 puts the thumb there in all four
        // directions.
        if (IsInverted())
            std::swap(start, end);
        Engine::Transform& t = thumbObject->GetTransform();
        t.SetPosition(Engine::Vector3::LerpUnclamped(start, end, v));
        // The position was just set afresh from the bar, so the offset does not add up over
        // repeated redraws.
        t.SetLocalPosition(t.LocalPosition() + thumbOffset);
    }
}

float UIProgressBar::LocalToValue(Engine::Vector3 worldPoint) const
{
    UIWidget* along = mBG ? mBG.Get() : mFG.Get();
    if (!along)
        return mValue;
    const Engine::Vector3 local = along->Owner()->GetTransform().InverseTransformPoint(worldPoint);
    const auto c = along->LocalCorners();
    float t;
    if (IsHorizontal())
    {
        // On a bar from -100 to 100, a local x of 50 gives 0.75, or 0.25 when inverted. A bar
        // without width gives 0 before the inversion.
        const float w = c[2].x - c[0].x;
        t = w > 0 ? (local.x - c[0].x) / w : 0;
    }
    else
    {
        const float h = c[1].y - c[0].y;
        t = h > 0 ? (local.y - c[0].y) / h : 0;
    }
    t = MathEx::Clamp01(t);
    return IsInverted() ? 1 - t : t;
}
}  // namespace Toolkit

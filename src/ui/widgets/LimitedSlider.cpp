/*
 * Holds a slider's value under an adjustable maximum and marks that maximum with a limiter sprite.
 * Start, refresh and a change of the maximum all lead to UpdateLimitedPosition, which hides the
 * sprite or places it. Placement uses either the foreground's local corners or, with
 * mExtLimiterPosition, the centre line between world-space corners.
 */
#include "ui/widgets/LimitedSlider.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/UIBasicSprite.h"

TOOLKIT_COMPONENT(LimitedSlider);

void LimitedSlider::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UIProgressBar::DescribeFields(fields);
    fields.Add("mMaxValue", &LimitedSlider::mMaxValue);
    fields.Add("mLimitedSprite", &LimitedSlider::mLimitedSprite);
    fields.Add("mLimitedOffset", &LimitedSlider::mLimitedOffset);
    fields.Add("mExtLimiterPosition", &LimitedSlider::mExtLimiterPosition);
    fields.Add("isClampedByLimit", &LimitedSlider::isClampedByLimit);
}

void LimitedSlider::SetValue(float value)
{
    if (isClampedByLimit)
    {
        if (value < 0)
            value = 0;
        // Checked last, so a negative maximum would win over the floor of 0.
        if (value > mMaxValue)
            value = mMaxValue;
    }
    Toolkit::UISlider::SetValue(value);
}

void LimitedSlider::SetMaxValue(float value)
{
    mMaxValue = value;
    // Setting the value again pulls it under the new maximum: 0.8 drops to 0.5 when the maximum
    // becomes 0.5. The limiter has to move even if the value stays, hence the separate call.
    SetValue(Value());
    UpdateLimitedPosition();
}

void LimitedSlider::ForceUpdate()
{
    Toolkit::UISlider::ForceUpdate();
    UpdateLimitedPosition();
}

void LimitedSlider::OnStart()
{
    Toolkit::UISlider::OnStart();
    UpdateLimitedPosition();
}

void LimitedSlider::UpdateLimitedPosition()
{
    UISprite* limiter = mLimitedSprite.Get();
    if (!limiter)
        return;
    Toolkit::UIWidget* fg = ForegroundWidget();
    // A maximum of 1 or more limits nothing, so the marker is hidden. The foreground is required
    // here even for the other placement, although GetCornersForLimiter has fallbacks.
    if (mMaxValue >= 1 || !fg)
    {
        limiter->Owner()->SetActive(false);
        return;
    }
    limiter->Owner()->SetActive(true);
    if (mExtLimiterPosition)
    {
        UpdateLimiter();
        return;
    }
    const Engine::Transform& ft = fg->Owner()->GetTransform();
    const Engine::Vector3 fp = ft.LocalPosition();
    const auto corners = fg->LocalCorners();
    // The edges are made whole numbers in the parent's space, then the foreground's position is
    // taken off again. With the foreground at 0, a left edge of -100, a width of 200 and a maximum
    // of 0.25, x is -50.
    const int32_t l = MathEx::ToInt32(fp.x + corners[0].x);
    const int32_t t = MathEx::ToInt32(fp.y + corners[1].y);
    const int32_t w = fg->Width(), h = fg->Height();
    const Engine::Vector3 local(mMaxValue * static_cast<float>(w) + static_cast<float>(l) - fp.x,
                                static_cast<float>(t - h / 2) - fp.y, 0);
    Engine::Transform& lt = limiter->Owner()->GetTransform();
    lt.SetPosition(ft.TransformPoint(local));
    // The position is set afresh just before, so the offsets do not build up over refreshes.
    lt.SetLocalPosition(lt.LocalPosition() + mLimitedOffset + thumbOffset);
}

bool LimitedSlider::GetCornersForLimiter(std::array<Engine::Vector3, 4>& corners) const
{
    const Toolkit::UIWidget* along = ForegroundWidget();
    if (!along)
        along = BackgroundWidget();
    if (!along)
        along = GetComponent<Toolkit::UIWidget>();
    if (!along)
        return false;
    auto c = along->LocalCorners();
    const Engine::Vector4 border = along->Border();
    // The border's x, y, z and w move the left, bottom, right and top edges inwards.
    c[0].x += border.x;
    c[1].x += border.x;
    c[2].x -= border.z;
    c[3].x -= border.z;
    c[0].y += border.y;
    c[3].y += border.y;
    c[1].y -= border.w;
    c[2].y -= border.w;
    const Engine::Transform& t = along->Owner()->GetTransform();
    for (size_t i = 0; i < 4; ++i)
        corners[i] = t.TransformPoint(c[i]);
    return true;
}

void LimitedSlider::UpdateLimiter()
{
    // On a vertical slider the limiter keeps its position.
    if (!IsHorizontal())
        return;
    std::array<Engine::Vector3, 4> c;
    if (!GetCornersForLimiter(c))
        return;
    // An inverted slider measures from the right: a maximum of 0.3 lands at 0.7 of the way from
    // the left.
    const float t = MathEx::Clamp01(IsInverted() ? 1 - mMaxValue : mMaxValue);
    const Engine::Vector3 left = Engine::Vector3::LerpUnclamped(c[0], c[1], 0.5f);
    const Engine::Vector3 right = Engine::Vector3::LerpUnclamped(c[2], c[3], 0.5f);
    SetLimiterPosition(Engine::Vector3::LerpUnclamped(left, right, t));
}

void LimitedSlider::SetLimiterPosition(Engine::Vector3 worldPosition)
{
    UISprite* limiter = mLimitedSprite.Get();
    if (!limiter)
        return;
    Engine::Transform& lt = limiter->Owner()->GetTransform();
    if (const Engine::Transform* parent = lt.Parent())
    {
        // Rounded to whole units in the parent's space, with z flattened to 0.
        Engine::Vector3 local = parent->InverseTransformPoint(worldPosition);
        local = {static_cast<float>(MathEx::RoundToInt(local.x)),
                 static_cast<float>(MathEx::RoundToInt(local.y)), 0};
        if (!(lt.LocalPosition() == local))
            lt.SetLocalPosition(local);
    }
    else if (!(lt.Position() == worldPosition))
        lt.SetPosition(worldPosition);
    // Either branch leaves the sprite at its base position, so the offset counts once per call.
    // Unlike the other placement, thumbOffset is not added.
    lt.SetLocalPosition(lt.LocalPosition() + mLimitedOffset);
}

/*
 * Turns presses, drags and wheel steps into offsets of a clipped panel's content. Each input goes
 * through Constrain, which drops the locked axis, and then MoveRelative, which shifts the
 * transform and the clip offset together. ConstrainOffset measures how far the content is out of
 * place, and RestrictWithinBounds either corrects that at once or leaves it to LateUpdate.
 * LateUpdate runs only while nothing is pressed and handles one stage per frame: momentum first,
 * then the spring, then the stopped event.
 */
#include "platform/widgets/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathEx.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/WidgetMath.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UIScrollView);

void UIScrollView::DescribeFields(FieldList& fields)
{
    fields.Add("movement", &UIScrollView::movement);
    fields.Add("dragEffect", &UIScrollView::dragEffect);
    fields.Add("restrictWithinPanel", &UIScrollView::restrictWithinPanel);
    fields.Add("scrollWheelFactor", &UIScrollView::scrollWheelFactor);
    fields.Add("momentumAmount", &UIScrollView::momentumAmount);
    fields.Add("customMovement", &UIScrollView::customMovement);
}

UIPanel* UIScrollView::Panel() const
{
    return Owner()->GetComponent<UIPanel>();
}

// Unrestricted and Custom both report Both, even when customMovement blocks one axis.
ScrollVariantType UIScrollView::ScrollVariant() const
{
    switch (movement)
    {
        case Movement::Horizontal:
            return ScrollVariantType::Horizontal;
        case Movement::Vertical:
            return ScrollVariantType::Vertical;
        default:
            return ScrollVariantType::Both;
    }
}

Engine::Bounds UIScrollView::ContentBounds() const
{
    return WidgetMath::CalculateRelativeWidgetBounds(Owner()->GetTransform(), *Owner());
}

// Custom scales each axis by its own factor, so the default (1, 0) acts like Horizontal. The z
// part is dropped in every mode.
Engine::Vector3 UIScrollView::Constrain(Engine::Vector3 offset) const
{
    switch (movement)
    {
        case Movement::Horizontal:
            return {offset.x, 0, 0};
        case Movement::Vertical:
            return {0, offset.y, 0};
        case Movement::Custom:
            return {offset.x * customMovement.x, offset.y * customMovement.y, 0};
        default:
            return {offset.x, offset.y, 0};
    }
}

void UIScrollView::MoveRelative(Engine::Vector3 offset)
{
    UIPanel* panel = Panel();
    if (!panel)
        return;
    // The offset is added to the local position, so it must be in the space of the parent. The
    // clip offset takes the opposite change; without it the visible window would travel along with
    // the content.
    Engine::Transform& t = Owner()->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + offset);
    const Engine::Vector2 clip = panel->ClipOffset();
    panel->SetClipOffset({clip.x - offset.x, clip.y - offset.y});
}

Engine::Vector3 UIScrollView::ConstrainOffset() const
{
    const UIPanel* panel = Panel();
    if (!panel)
        return {};
    const Engine::Bounds b = ContentBounds();
    const Engine::Vector4 clip = panel->FinalClipRegion();
    // Returns the shift for one axis. Content that fits moves only if it sticks out: -5..35 in a
    // region 0..100 gives 5. Larger content moves only if it leaves a gap: 10..110 in a region
    // 0..50 gives -10.
    auto axis = [](float contentMin, float contentMax, float clipMin, float clipMax)
    {
        const float content = contentMax - contentMin;
        const float room = clipMax - clipMin;
        if (content <= room)
        {
            // Fits: keep its near edge on the region's near edge.
            if (contentMin < clipMin)
                return clipMin - contentMin;
            if (contentMax > clipMax)
                return clipMax - contentMax;
            return 0.0f;
        }
        if (contentMin > clipMin)
            return clipMin - contentMin;
        if (contentMax < clipMax)
            return clipMax - contentMax;
        return 0.0f;
    };
    const Engine::Vector3 lo = b.Min(), hi = b.Max();
    // The clip region is a centre (x, y) and a size (z, w), hence the halves.
    const float dx = axis(lo.x, hi.x, clip.x - clip.z / 2, clip.x + clip.z / 2);
    // Vertically the top edge is the near one.
    const float dy = -axis(-hi.y, -lo.y, -(clip.y + clip.w / 2), -(clip.y - clip.w / 2));
    // A locked axis yields zero here, so content that overflows across the scroll direction never
    // counts as out of bounds.
    return Constrain({dx, dy, 0});
}

// Returns true when a correction was needed, whether it was made now or only started. The limit is
// on the squared length, so offsets under 0.1 units count as in place.
bool UIScrollView::RestrictWithinBounds(bool instant)
{
    const Engine::Vector3 offset = ConstrainOffset();
    if (offset.SqrMagnitude() < 0.01f)
    {
        _springing = false;
        return false;
    }
    if (instant || dragEffect != DragEffect::MomentumAndSpring)
        MoveRelative(offset);
    else
        _springing = true;
    // Leftover momentum would push the content out again after the correction.
    _momentum = {};
    return true;
}

void UIScrollView::SetDragAmount(float x, float y)
{
    UIPanel* panel = Panel();
    if (!panel)
        return;
    const Engine::Bounds b = ContentBounds();
    const Engine::Vector4 clip = panel->FinalClipRegion();
    // Content smaller than the region has no range, so any fraction then puts it on the left or
    // top edge.
    const float rangeX = std::max(0.0f, b.Size().x - clip.z);
    const float rangeY = std::max(0.0f, b.Size().y - clip.w);
    // 0: content's left (top) edge on the region's left (top) edge.
    const float targetLeft = (clip.x - clip.z / 2) - MathEx::Clamp01(x) * rangeX;
    // The content moves up to show its lower part, so the vertical range is added where the
    // horizontal one is subtracted. For x, a region -50..50 and content 300 wide give a range of
    // 200, and 0.5 puts the left edge at -150.
    const float targetTop = (clip.y + clip.w / 2) + MathEx::Clamp01(y) * rangeY;
    Engine::Vector3 offset(targetLeft - b.Min().x, targetTop - b.Max().y, 0);
    MoveRelative(Constrain(offset));
}

// Projects the origin and the delta at the same depth and subtracts them, which leaves a pure
// displacement. It ends in the parent's space because MoveRelative changes the local position.
// With no camera for the layer, pixels are used as units.
Engine::Vector3 UIScrollView::ScreenToPanel(Engine::Vector2 screenDelta) const
{
    UICamera* camera = UICamera::FindCameraForLayer(Owner()->Layer());
    const Engine::Transform* parent = Owner()->GetTransform().Parent();
    if (!camera)
        return Engine::Vector3(screenDelta);
    const Camera* cam = camera->GetCamera();
    const Engine::Vector3 a = cam->ScreenToWorldPoint({0, 0, 1});
    const Engine::Vector3 b = cam->ScreenToWorldPoint({screenDelta.x, screenDelta.y, 1});
    const Engine::Vector3 world = b - a;
    return parent ? parent->InverseTransformVector(world) : world;
}

void UIScrollView::Press(bool pressed)
{
    if (!IsActiveAndEnabled())
        return;
    if (pressed)
    {
        // A new press stops the content where it is, cancelling both the spring and the momentum.
        _pressed = true;
        _dragStarted = false;
        _springing = false;
        _momentum = {};
        return;
    }
    _pressed = false;
    // A press released without a drag raises no finished event, so the drag events stay paired.
    if (_dragStarted)
    {
        _dragStarted = false;
        onDragFinished.Invoke();
    }
    // Without a drag effect the content is corrected at once. Otherwise only a nearly still
    // release is handled here; a faster one is left to LateUpdate, which checks the bounds as the
    // content glides.
    if (restrictWithinPanel && dragEffect == DragEffect::None)
        RestrictWithinBounds(true);
    else if (restrictWithinPanel && _momentum.SqrMagnitude() < 0.01f)
        RestrictWithinBounds(false);
}

void UIScrollView::Drag(Engine::Vector2 screenDelta)
{
    if (!_pressed || !IsActiveAndEnabled())
        return;
    if (!_dragStarted)
    {
        _dragStarted = true;
        onDragStarted.Invoke();
    }
    Engine::Vector3 offset = Constrain(ScreenToPanel(screenDelta));
    // Past the edge a drag only moves half as far.
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring &&
        ConstrainOffset().SqrMagnitude() > 0.01f)
        offset = offset * 0.5f;
    MoveRelative(offset);
    // Blends two thirds of the way to the newest offset, which smooths uneven drags. With
    // momentumAmount 35, a first drag of 9 units gives 6.03 and a second equal one about 8.02.
    if (dragEffect != DragEffect::None)
        _momentum = Engine::Vector3::LerpUnclamped(_momentum, offset * (momentumAmount / 35.0f), 0.67f);
    _moving = true;
}

void UIScrollView::Scroll(float delta)
{
    if (!IsActiveAndEnabled() || scrollWheelFactor == 0)
        return;
    // One wheel step moves by scrollWheelFactor × 100 units, up the content for a positive step.
    const Engine::Vector3 offset =
        Constrain({delta * scrollWheelFactor * 100, -delta * scrollWheelFactor * 100, 0});
    MoveRelative(movement == Movement::Horizontal ? Engine::Vector3(offset.x, 0, 0) : offset);
    // The wheel corrects at once, without a spring, whatever dragEffect is.
    if (restrictWithinPanel)
        RestrictWithinBounds(true);
    _moving = true;
}

void UIScrollView::LateUpdate()
{
    const auto delta = static_cast<float>(Engine::Time::UnscaledDeltaTime());
    if (_pressed || delta <= 0)
        return;
    if (_momentum.SqrMagnitude() > 0.0001f)
    {
        MoveRelative(_momentum);
        // Momentum fades by a fixed rate per second, independent of the frame rate.
        _momentum = _momentum * std::exp(-9.0f * delta);
        // Once the content passes an edge the glide ends, and RestrictWithinBounds chooses between
        // a jump and a spring.
        if (restrictWithinPanel && ConstrainOffset().SqrMagnitude() > 0.01f)
        {
            _momentum = {};
            RestrictWithinBounds(false);
        }
        return;
    }
    _momentum = {};
    if (_springing)
    {
        const Engine::Vector3 offset = ConstrainOffset();
        // Within half a unit the rest is covered in one move, as the proportional steps below
        // would only creep closer.
        if (offset.SqrMagnitude() < 0.25f)
        {
            MoveRelative(offset);
            _springing = false;
        }
        else
            MoveRelative(offset * MathEx::Clamp01(13.0f * delta));
        return;
    }
    // Reached only when neither momentum nor a spring is left. Drag and Scroll set the flag, so
    // the event comes once per movement.
    if (_moving)
    {
        _moving = false;
        onStoppedMoving.Invoke();
    }
}
}  // namespace Toolkit

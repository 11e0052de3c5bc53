/*
 * Tweens the x or y of an object's position, chosen by _axis, and leaves the other components as
 * they are. Samples are interpolated between from and to and written by setValue, either straight
 * to the transform or through the rectangle's anchors.
 */
#include "ui/widgets/TweenPositionAxis.h"

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/WidgetMath.h"

TOOLKIT_COMPONENT(TweenPositionX);
TOOLKIT_COMPONENT(TweenPositionY);

void TweenPositionAxis::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UITweener::DescribeFields(fields);
    fields.Add("from", &TweenPositionAxis::from);
    fields.Add("to", &TweenPositionAxis::to);
    fields.Add("worldSpace", &TweenPositionAxis::worldSpace);
}

float TweenPositionAxis::value() const
{
    const Engine::Transform& t = Owner()->GetTransform();
    const Engine::Vector3 p = worldSpace ? t.Position() : t.LocalPosition();
    return _axis == 0 ? p.x : p.y;
}

void TweenPositionAxis::setValue(float v)
{
    Engine::Transform& t = Owner()->GetTransform();
    Toolkit::UIRect* rect = mRect.Get();
    // mRect is filled in Awake, so an override of Awake has to call the base or an anchored
    // rectangle would be moved like a plain object.
    if (!rect || !rect->IsAnchored() || worldSpace)
    {
        Engine::Vector3 p = worldSpace ? t.Position() : t.LocalPosition();
        (_axis == 0 ? p.x : p.y) = v;
        if (worldSpace)
            t.SetPosition(p);
        else
            t.SetLocalPosition(p);
        return;
    }
    const Engine::Vector3 p = t.LocalPosition();
    // MoveRect takes offsets: at a local x of 30, a value of 50 moves the rectangle by 20 and
    // leaves y alone.
    Toolkit::WidgetMath::MoveRect(*rect, _axis == 0 ? v - p.x : 0.0f, _axis == 1 ? v - p.y : 0.0f);
}

void TweenPositionAxis::OnUpdate(float factor, bool)
{
    setValue(from + (to - from) * factor);
}

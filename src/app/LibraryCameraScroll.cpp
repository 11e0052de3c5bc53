/*
 * Turns a drag amount into a height and moves the camera towards it frame by frame, turning it to
 * the target after each move. Setting the position only stores a destination; Update does the
 * gliding.
 */
#include "app/LibraryCameraScroll.h"

#include "platform/core/MathEx.h"
#include "platform/engine/Time.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(LibraryCameraScroll);

void LibraryCameraScroll::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("target", &LibraryCameraScroll::target);
}

void LibraryCameraScroll::SetCameraPosition(float drag)
{
    // The bounds hold the bottom in x and the top in y, so a drag of 0.5 gives 2.2 - 0.5 * 4.2 =
    // 0.1.
    _newPosition = _bounds.y + MathEx::Clamp01(drag) * (_bounds.x - _bounds.y);
    const Engine::Vector3 local = Owner()->GetTransform().LocalPosition();
    _newPosVector3 = {local.x, _newPosition, local.z};
}

void LibraryCameraScroll::ResetCameraPosition()
{
    SetCameraPosition(0);
    Owner()->GetTransform().SetLocalPosition(_newPosVector3);
    LookAtTarget();
}

void LibraryCameraScroll::LookAtTarget()
{
    if (Engine::SceneObject* t = target.Get())
        Owner()->GetTransform().LookAt(t->GetTransform().Position());
}

void LibraryCameraScroll::Update()
{
    Engine::Transform& t = Owner()->GetTransform();
    const Engine::Vector3 local = t.LocalPosition();
    if ((local - _newPosVector3).SqrMagnitude() >= 1e-10f)
    {
        // The clamp makes a frame of 0.2 s or longer land on the destination instead of
        // overshooting.
        const float step = MathEx::Clamp01(static_cast<float>(Engine::Time::DeltaTime()) * 5);
        t.SetLocalPosition(Engine::Vector3::LerpUnclamped(local, _newPosVector3, step));
    }
    LookAtTarget();
}

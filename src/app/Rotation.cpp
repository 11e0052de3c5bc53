/*
 * Turns its object a little each frame, scaling the step by the frame time so the speed does not
 * depend on the frame rate.
 */
#include "app/Rotation.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(Rotation);

void Rotation::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("axis", &Rotation::axis);
    fields.Add("speedRot", &Rotation::speedRot);
}

void Rotation::Update()
{
    // At a speed of 90, a frame of 0.02 s turns the object by 1.8 degrees.
    const float a = static_cast<float>(Engine::Time::DeltaTime()) * speedRot;
    Engine::Vector3 angles;
    switch (axis)
    {
        case RotationAxis::All:
            angles = {a, a, a};
            break;
        case RotationAxis::Y:
            angles = {0, a, 0};
            break;
        case RotationAxis::X:
            angles = {a, 0, 0};
            break;
        case RotationAxis::Z:
            angles = {0, 0, a};
            break;
    }
    Owner()->GetTransform().Rotate(angles);
}

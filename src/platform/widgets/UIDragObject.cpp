/*
 * Turns a pointer drag into a world-space move of the target, seen through the camera found for
 * the dragged object's layer.
 */
#include "platform/widgets/UIDragObject.h"

#include "platform/widgets/Camera.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/UICamera.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UIDragObject);

void UIDragObject::DescribeFields(FieldList& fields)
{
    fields.Add("target", &UIDragObject::target);
    fields.Add("scale", &UIDragObject::scale);
}

void UIDragObject::OnDrag(Engine::Vector2 delta)
{
    Engine::SceneObject* moved = target.Get();
    UICamera* camera = UICamera::FindCameraForLayer(Owner()->Layer());
    if (!moved || !camera)
        return;
    const Camera* cam = camera->GetCamera();
    // Subtracting two points at the same depth cancels the camera's position and leaves the drag
    // as a world vector. The default z scale of 0 then keeps the target's depth.
    const Engine::Vector3 world =
        cam->ScreenToWorldPoint({delta.x, delta.y, 1}) - cam->ScreenToWorldPoint({0, 0, 1});
    Engine::Transform& t = moved->GetTransform();
    t.SetPosition(t.Position() + Engine::Vector3::Scale(world, scale));
}

}  // namespace Toolkit

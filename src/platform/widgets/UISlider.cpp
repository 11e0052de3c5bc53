/*
 * Sets the slider's value from the pointer, on a press and on each drag step alike. The position
 * is read afresh each time and the drag delta is ignored, so no error builds up.
 */
#include "platform/widgets/UISlider.h"

#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/UICamera.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UISlider);

void UISlider::SetFromPointer()
{
    UICamera* camera = UICamera::FindCameraForLayer(Owner()->Layer());
    if (!camera)
        return;
    const Engine::Vector2 screen = UICamera::CurrentPointerPosition();
    const Engine::Transform& ct = camera->GetCamera()->Owner()->GetTransform();
    // Depth of the slider along the camera's view direction, which places the converted point
    // level with the slider.
    const float distance =
        Engine::Vector3::Dot(Owner()->GetTransform().Position() - ct.Position(), ct.Forward());
    SetValue(LocalToValue(camera->GetCamera()->ScreenToWorldPoint({screen.x, screen.y, distance})));
}

void UISlider::OnPress(bool pressed)
{
    if (pressed)
        SetFromPointer();
}

void UISlider::OnDrag(Engine::Vector2 delta)
{
    (void)delta;
    SetFromPointer();
}
}  // namespace Toolkit

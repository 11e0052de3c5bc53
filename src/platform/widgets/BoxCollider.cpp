#include "platform/widgets/BoxCollider.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/UIWidget.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(BoxCollider);

void BoxCollider::DescribeFields(FieldList& fields)
{
    fields.Add("center", &BoxCollider::center);
    fields.Add("size", &BoxCollider::size);
}

bool BoxCollider::Contains2D(Engine::Vector3 worldPoint, Engine::Vector3 drawOffset) const
{
    const Engine::Transform& t = Owner()->GetTransform();
    const Engine::Vector3 local = t.InverseTransformPoint(worldPoint - drawOffset);
    const float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
    return local.x >= center.x - hx && local.x <= center.x + hx && local.y >= center.y - hy &&
           local.y <= center.y + hy && hx > 0 && hy > 0;
}

Engine::Vector3 BoxCollider::WorldCenter() const
{
    Engine::Vector3 offset;
    if (auto* widget = Owner()->GetComponentInParent<UIWidget>(true))
        offset = widget->PanelOffset();
    return Owner()->GetTransform().TransformPoint(center) + offset;
}
}  // namespace Toolkit

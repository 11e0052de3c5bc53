#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/FieldList.h"

namespace Toolkit
{
// A box that the event camera hits: `center` and `size` in the object's own space. A widget
// with autoResizeBoxCollider keeps the box on its rectangle.
class BoxCollider : public Engine::Behaviour
{
public:
    Engine::Vector3 center;
    Engine::Vector3 size{1, 1, 0};

    static void DescribeFields(FieldList& fields);

    // Whether a world point lies on the box, seen along the z axis; `drawOffset` is how far the
    // panels draw the object from its transform (UIWidget::PanelOffset).
    bool Contains2D(Engine::Vector3 worldPoint, Engine::Vector3 drawOffset = {}) const;
    // The centre of the box in world space, as drawn.
    Engine::Vector3 WorldCenter() const;
};
}  // namespace Toolkit

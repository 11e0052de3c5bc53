/*
 * Lays out the children in two passes each frame: the first adds up the widget widths, the second
 * places the widgets side by side from a start that depends on the pivot.
 */
#include "ui/widgets/NguiChildCentering.h"

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/UIWidget.h"
#include "rules/HelperWidget.h"

TOOLKIT_COMPONENT(NguiChildCentering);

void NguiChildCentering::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("Pivot", &NguiChildCentering::Pivot);
}

void NguiChildCentering::Update()
{
    Engine::SceneObject* owner = Owner();
    int32_t sum = 0;
    for (size_t i = 0; i < owner->ChildCount(); ++i)
    {
        if (auto* widget = owner->Child(i)->GetComponent<Toolkit::UIWidget>())
            sum += widget->Width();
    }
    // Widths of 100 and 51 add up to 151, so the row starts at 0 for Left, -75 for Center (the
    // half is cut off) and -151 for Right.
    int32_t x = Pivot == PivotType::Left ? 0 : (Pivot == PivotType::Center ? -sum / 2 : -sum);
    for (size_t i = 0; i < owner->ChildCount(); ++i)
    {
        Engine::SceneObject* child = owner->Child(i);
        auto* widget = child->GetComponent<Toolkit::UIWidget>();
        // Both passes must skip the same children, or the row would miss its pivot.
        if (!widget)
            continue;
        Engine::Transform& t = child->GetTransform();
        const Engine::Vector3 current = t.LocalPosition();
        const Engine::Vector3 target(static_cast<float>(x) + Helper::GetWidgetPosition(*widget).x, current.y,
                                     0);
        // A row already in place writes no transforms.
        if (!(target == current))
            t.SetLocalPosition(target);
        x += widget->Width();
    }
}

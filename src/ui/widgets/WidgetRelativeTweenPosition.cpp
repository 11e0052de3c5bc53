/*
 * Moves an object between two ends, each given as an offset from a pivot point on some widget. On
 * every update End turns both ends into positions in the moving object's parent space, and
 * OnUpdate blends them linearly. As nothing is stored between updates, a widget that moves or
 * changes size mid-tween shifts the path at once.
 */
#include "ui/widgets/WidgetRelativeTweenPosition.h"

#include "platform/widgets/ComponentRegistry.h"
#include "rules/HelperWidget.h"

TOOLKIT_COMPONENT(WidgetRelativeTweenPosition);

void WidgetRelativeTweenPosition::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::TweenPosition::DescribeFields(fields);
    fields.Add("FromWidget", &WidgetRelativeTweenPosition::FromWidget);
    fields.Add("FromPivot", &WidgetRelativeTweenPosition::FromPivot);
    fields.Add("ToWidget", &WidgetRelativeTweenPosition::ToWidget);
    fields.Add("ToPivot", &WidgetRelativeTweenPosition::ToPivot);
}

Engine::Vector3 WidgetRelativeTweenPosition::End(const Toolkit::UIWidget* widget,
                                                 Toolkit::UIWidget::Pivot pivot, Engine::Vector3 offset) const
{
    if (!widget)
        return offset;
    const int32_t w = widget->Width(), h = widget->Height();
    const Engine::Vector3 own = Helper::GetWidgetPosition(*widget);
    const auto index = static_cast<int32_t>(pivot);
    // Pivots run row by row, three to a row: index 5 gives column 2 and row 1, the middle of the
    // right edge.
    const int32_t column = index % 3, row = index / 3;
    const float x = offset.x + (column == 1 ? static_cast<float>(w / 2) - own.x
                                            : (column == 2 ? static_cast<float>(w) - own.x : -own.x));
    // Heights count downwards from zero, hence the minus signs; integer halving makes a height of
    // 101 give -50.
    const float y = offset.y + (row == 1 ? static_cast<float>(-(h / 2)) - own.y
                                         : (row == 2 ? static_cast<float>(-h) - own.y : -own.y));
    const Engine::Vector3 world = widget->Owner()->GetTransform().TransformPoint({x, y, offset.z});
    const Engine::Transform* parent = Owner()->GetTransform().Parent();
    // Without a parent, local and world space coincide, so the world point serves as it is.
    return parent ? parent->InverseTransformPoint(world) : world;
}

void WidgetRelativeTweenPosition::OnUpdate(float factor, bool)
{
    const Engine::Vector3 a = End(FromWidget.Get(), FromPivot, from);
    const Engine::Vector3 b = End(ToWidget.Get(), ToPivot, to);
    Owner()->GetTransform().SetLocalPosition(a * (1 - factor) + b * factor);
}

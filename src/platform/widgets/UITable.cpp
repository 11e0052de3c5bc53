/*
 * Arranges child objects in a grid in two passes. The first measures every listed child and
 * records the widest box per column and the tallest per row; the second places the children from
 * those sizes, so it can't start before all are measured.
 */
#include "platform/widgets/UITable.h"

#include <algorithm>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/WidgetMath.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UITable);

void UITable::DescribeFields(FieldList& fields)
{
    fields.Add("columns", &UITable::columns);
    fields.Add("padding", &UITable::padding);
    fields.Add("hideInactive", &UITable::hideInactive);
}

void UITable::Reposition()
{
    ++_repositions;
    Engine::SceneObject* owner = Owner();
    std::vector<Engine::SceneObject*> children;
    for (size_t i = 0; i < owner->ChildCount(); ++i)
    {
        Engine::SceneObject* child = owner->Child(i);
        if (!hideInactive || child->ActiveSelf())
            children.push_back(child);
    }
    if (children.empty())
        return;
    // With no column count the row is as long as the list. Rows round up: 7 children in 3 columns
    // give (7 + 2) / 3 = 3.
    const size_t perRow = columns > 0 ? static_cast<size_t>(columns) : children.size();
    const size_t rows = (children.size() + perRow - 1) / perRow;
    std::vector<Engine::Bounds> bounds;
    std::vector<float> widths(perRow, 0), heights(rows, 0);
    for (size_t i = 0; i < children.size(); ++i)
    {
        const Engine::Bounds b = WidgetMath::CalculateRelativeWidgetBounds(children[i]->GetTransform(),
                                                                           *children[i], !hideInactive);
        bounds.push_back(b);
        widths[i % perRow] = std::max(widths[i % perRow], b.Size().x);
        heights[i / perRow] = std::max(heights[i / perRow], b.Size().y);
    }
    float y = 0;
    for (size_t row = 0; row < rows; ++row)
    {
        float x = 0;
        for (size_t column = 0; column < perRow; ++column)
        {
            const size_t i = row * perRow + column;
            // The last row may be partly filled.
            if (i >= children.size())
                break;
            const Engine::Bounds& b = bounds[i];
            // Subtracting the box's edge allows for any pivot: with x 0, padding 5 and a box
            // starting at -20, the child goes to 25. Its z is kept.
            Engine::Transform& t = children[i]->GetTransform();
            // The child's box's top-left corner on the cell's.
            t.SetLocalPosition({x + padding.x - b.Min().x, y - padding.y - b.Max().y, t.LocalPosition().z});
            // Padding counts on both sides of a cell.
            x += widths[column] + padding.x * 2;
        }
        y -= heights[row] + padding.y * 2;
    }
}
}  // namespace Toolkit

/*
 * Lays children out in passes that hand on one signed offset, the length of the run. Reposition
 * first places the children from the top left, then shifts them by the pivot, then resizes the own
 * widget, and raises OnReposition last, when positions and size are final. Start hooks an
 * EnableEventSender on each child so that enabling or disabling it runs Reposition again;
 * Unsubscribe undoes those hooks.
 */
#include "ui/widgets/UIWidgetColumn.h"

#include <cmath>

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(UIWidgetColumn);

UIWidgetColumn::~UIWidgetColumn()
{
    Unsubscribe();
}

void UIWidgetColumn::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("AlignmentType", &UIWidgetColumn::AlignmentType);
    fields.Add("Pivot", &UIWidgetColumn::Pivot);
    fields.Add("CellWidth", &UIWidgetColumn::CellWidth);
    fields.Add("CellHeight", &UIWidgetColumn::CellHeight);
    fields.Add("Spacing", &UIWidgetColumn::Spacing);
    fields.Add("UseWidgetSize", &UIWidgetColumn::UseWidgetSize);
    fields.Add("HideInactive", &UIWidgetColumn::HideInactive);
    fields.Add("AdjustParentSize", &UIWidgetColumn::AdjustParentSize);
    fields.Add("ApplyNotAlignedPosition", &UIWidgetColumn::ApplyNotAlignedPosition);
}

void UIWidgetColumn::Start()
{
    Engine::SceneObject* owner = Owner();
    if (owner->ChildCount() == 0)
        return;
    _senders.clear();
    // Only children present now are hooked; one added later does not trigger a layout by itself.
    for (size_t i = 0; i < owner->ChildCount(); ++i)
    {
        Engine::SceneObject* child = owner->Child(i);
        auto* sender = child->GetComponent<EnableEventSender>();
        if (!sender)
            sender = child->AddComponent<EnableEventSender>();
        if (!sender)
            continue;
        sender->OnEnabled.Add(this, &UIWidgetColumn::Reposition);
        sender->OnDisabled.Add(this, &UIWidgetColumn::Reposition);
        _senders.emplace_back(sender);
    }
    Reposition();
}

void UIWidgetColumn::Unsubscribe()
{
    for (const auto& ref : _senders)
    {
        if (EnableEventSender* sender = ref.Get())
        {
            sender->OnEnabled.RemoveAll(this);
            sender->OnDisabled.RemoveAll(this);
        }
    }
    // Emptying the list makes a second call harmless, as OnDestroy and the destructor both come
    // here.
    _senders.clear();
}

void UIWidgetColumn::Reposition()
{
    const float offset = RepositionByTopLeft();
    RepositionByPivot(offset);
    TryAdjustParentSize(offset);
    OnReposition.Invoke();
}

bool UIWidgetColumn::Considered(const Engine::SceneObject* child) const
{
    return child && (!HideInactive || child->ActiveInHierarchy());
}

float UIWidgetColumn::RepositionByTopLeft()
{
    // Fetched again on each layout; TryAdjustParentSize relies on this pass having run first.
    _widget = GetComponent<Toolkit::UIWidget>();
    Engine::SceneObject* owner = Owner();
    const size_t count = owner->ChildCount();
    float offset = 0;
    for (size_t i = 0; i < count; ++i)
    {
        Engine::SceneObject* child = owner->Child(i);
        if (!Considered(child))
            continue;
        float cellWidth = CellWidth, cellHeight = CellHeight;
        float shiftX = 0, shiftY = 0;
        if (UseWidgetSize)
        {
            // A child without a widget keeps the fixed cell size and no shift. With one, only the
            // size along the run is taken from it.
            if (auto* widget = child->GetComponent<Toolkit::UIWidget>())
            {
                if (AlignmentType == Alignment::Vertical)
                    cellHeight = static_cast<float>(widget->Height());
                else
                    cellWidth = static_cast<float>(widget->Width());
                // Pivots count row by row, three to a row. The shift puts the widget's top left
                // corner, not its pivot, at the cell's start: pivot 4 (column 1, row 1) on a 100
                // by 40 widget gives 50 and -20.
                const auto pivot = static_cast<int32_t>(widget->GetPivot());
                const int32_t column = pivot % 3, row = pivot / 3;
                const int32_t w = widget->Width(), h = widget->Height();
                shiftX = static_cast<float>(column == 0 ? 0 : (column == 1 ? w / 2 : w));
                shiftY = static_cast<float>(row == 0 ? 0 : (row == 1 ? -(h / 2) : -h));
            }
        }
        Engine::Transform& t = child->GetTransform();
        Engine::Vector3 p = t.LocalPosition();
        if (AlignmentType == Alignment::Horizontal)
        {
            p.x = offset + shiftX;
            if (ApplyNotAlignedPosition)
                p.y = shiftY;
        }
        else
        {
            p.y = offset + shiftY;
            if (ApplyNotAlignedPosition)
                p.x = shiftX;
        }
        t.SetLocalPosition(p);
        // The last child adds no gap. Three cells of 200 with a spacing of 10 start at 0, 210 and
        // 420 and return 620; a column runs downwards and returns -620.
        const float gap = i + 1 == count ? 0.0f : Spacing;
        if (AlignmentType == Alignment::Horizontal)
            offset += cellWidth + gap;
        else
            offset -= cellHeight + gap;
    }
    return offset;
}

void UIWidgetColumn::RepositionByPivot(float offset)
{
    if (Pivot == Toolkit::UIWidget::Pivot::TopLeft)
        return;
    const Engine::Vector2 normalized = Toolkit::UIWidget::PivotOffsetOf(Pivot);
    const float px = MathEx::Clamp01(normalized.x), py = MathEx::Clamp01(normalized.y);
    Engine::SceneObject* owner = Owner();
    // Subtracts from the positions just written, so it must follow RepositionByTopLeft; run alone
    // it would shift the children further each time.
    for (size_t i = 0; i < owner->ChildCount(); ++i)
    {
        Engine::SceneObject* child = owner->Child(i);
        if (!Considered(child))
            continue;
        Engine::Transform& t = child->GetTransform();
        Engine::Vector3 p = t.LocalPosition();
        // With px 0.5 and an offset of 620 the row moves left by 310. A column's offset is
        // negative and py counts from the bottom, so -620 with py 0.5 moves it up by 310.
        if (AlignmentType == Alignment::Horizontal)
            p.x -= px * offset;
        else
            p.y -= offset * (1 - py);
        t.SetLocalPosition(p);
    }
}

void UIWidgetColumn::TryAdjustParentSize(float offset)
{
    Toolkit::UIWidget* widget = _widget.Get();
    if (!AdjustParentSize || !widget)
        return;
    // A column's offset is negative, hence the absolute value for the height.
    if (AlignmentType == Alignment::Horizontal)
        widget->SetWidth(MathEx::ToInt32(offset));
    else
        widget->SetHeight(MathEx::ToInt32(std::fabs(offset)));
}

/*
 * Lines up the widgets of List from left to right in two passes that share GetWidgetWidth and
 * GetSpacing. Reposition measures the total of widths and gaps, then settles a limited run by
 * sizing flexible widgets or shrinking gaps; PositionWidgets walks the list again and writes the
 * positions. The measured _widths and _enabled are kept so that an unforced call can stop when
 * IsChanged finds no difference.
 */
#include "ui/widgets/WidgetHorizontalLayout.h"

#include <algorithm>

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(WidgetHorizontalLayout);

void WidgetHorizontalLayout::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("Pivot", &WidgetHorizontalLayout::Pivot);
    fields.Add("Spacing", &WidgetHorizontalLayout::Spacing);
    fields.Add("MinWidths", &WidgetHorizontalLayout::MinWidths);
    fields.Add("IsMinWidths", &WidgetHorizontalLayout::IsMinWidths);
    fields.Add("IsLimited", &WidgetHorizontalLayout::IsLimited);
    fields.Add("MaxWidth", &WidgetHorizontalLayout::MaxWidth);
    fields.Add("Flexible", &WidgetHorizontalLayout::Flexible);
    fields.Add("ReduceSpacing", &WidgetHorizontalLayout::ReduceSpacing);
    fields.Add("SkipDisabledWidget", &WidgetHorizontalLayout::SkipDisabledWidget);
    fields.Add("List", &WidgetHorizontalLayout::List);
}

bool WidgetHorizontalLayout::IsActive(size_t index) const
{
    if (index >= List.size())
        return false;
    const Toolkit::UIWidget* widget = List[index].Get();
    if (!widget)
        return false;
    // With SkipDisabledWidget off, a disabled widget still takes up its place; a missing one does
    // not.
    return !SkipDisabledWidget || widget->IsActiveAndEnabled();
}

int32_t WidgetHorizontalLayout::GetWidgetWidth(size_t index) const
{
    // Needs an entry in MinWidths for the index, which is why InitWidths fills that list before
    // measuring.
    if (List.empty() || MinWidths.empty() || index >= List.size() || index >= MinWidths.size() ||
        !IsActive(index))
        return 0;
    const int32_t width = List[index]->Width();
    const int32_t minimum = MinWidths[index];
    // A minimum below 1 means none. A width of 50 with a minimum of 80 counts as 80 in the run,
    // though the widget itself is not resized.
    return minimum >= 1 && minimum > width ? minimum : width;
}

int32_t WidgetHorizontalLayout::GetSpacing(int64_t index, bool isFirst) const
{
    if (index < 0 || static_cast<size_t>(index) >= Spacing.size())
        return 0;
    const auto i = static_cast<size_t>(index);
    // Spacing[i] lies between widgets i and i + 1. It counts only if the right one is active, and
    // not while nothing precedes it: with the middle of three inactive, Spacing[0] drops out and
    // Spacing[1] separates the outer two.
    if (!IsActive(i + 1) || (isFirst && !IsActive(i)))
        return 0;
    return Spacing[i];
}

void WidgetHorizontalLayout::InitWidths(bool force)
{
    if (!force && _widths.size() == List.size())
        return;
    // Resets all minimums to 0 when the counts disagree, so existing entries are lost.
    if (MinWidths.size() != List.size())
        MinWidths.assign(List.size(), 0);
    _widths.assign(List.size(), 0);
    _enabled.assign(List.size(), false);
    for (size_t i = 0; i < List.size(); ++i)
    {
        _widths[i] = GetWidgetWidth(i);
        _enabled[i] = IsActive(i);
    }
}

bool WidgetHorizontalLayout::IsChanged() const
{
    if (_widths.size() != List.size() || _enabled.size() != List.size())
        return true;
    for (size_t i = 0; i < List.size(); ++i)
    {
        const Toolkit::UIWidget* widget = List[i].Get();
        if (!widget)
            continue;
        if (_widths[i] != widget->Width() || _enabled[i] != IsActive(i))
            return true;
    }
    return false;
}

void WidgetHorizontalLayout::Reposition(bool force)
{
    if (List.empty())
        return;
    InitWidths(force);
    if (!force && !IsChanged())
        return;
    const bool flexibleMode = IsLimited && MaxWidth > 0 && Flexible.size() == List.size();
    int32_t total = 0;
    int32_t flexibleCount = 0;
    int32_t lastGap = 0;
    bool isFirst = true;
    for (size_t i = 0; i < List.size(); ++i)
    {
        const int32_t width = GetWidgetWidth(i);
        const bool active = IsActive(i);
        _widths[i] = width;
        _enabled[i] = active;
        if (!active)
            continue;
        if (i > 0)
        {
            const int32_t gap = GetSpacing(static_cast<int64_t>(i) - 1, isFirst);
            total += gap;
            lastGap = gap;
        }
        // A flexible widget's own width stays out of the total, which then holds just the fixed
        // widths and the gaps.
        if (flexibleMode && IsFlexible(i))
            ++flexibleCount;
        else
        {
            total += width;
            isFirst = false;
        }
    }
    int32_t flexibleWidth = 0;
    double factor = 1;
    if (flexibleMode && flexibleCount > 0)
    {
        // With MaxWidth 500 and 300 taken by fixed widths and gaps, two flexible widgets get 100
        // each.
        flexibleWidth = (MaxWidth - total) / flexibleCount;
        total = MaxWidth;
    }
    else if (IsLimited && ReduceSpacing && lastGap >= 1 && total > MaxWidth)
    {
        // Worked out from the last gap but applied to each gap. With a single gap of 20, a total
        // of 210 and MaxWidth 200, it is 10 / 20 = 0.5, so the gap becomes 10 and the run fits.
        // The floor of 0 keeps gaps from turning negative.
        factor =
            std::max(0.0, static_cast<double>(lastGap - total + MaxWidth) / static_cast<double>(lastGap));
        total = MaxWidth;
    }
    PositionWidgets(total, flexibleWidth, factor);
}

void WidgetHorizontalLayout::PositionWidgets(int32_t width, int32_t flexibleWidth, double factor)
{
    // The run's left edge relative to the origin: for a width of 300 it is 0, -150 or -300.
    int32_t x = Pivot == PivotType::Left ? 0 : (Pivot == PivotType::Center ? -width / 2 : -width);
    bool isFirst = true;
    for (size_t i = 0; i < List.size(); ++i)
    {
        if (!IsActive(i))
            continue;
        Toolkit::UIWidget* widget = List[i].Get();
        int32_t w = GetWidgetWidth(i);
        // A flexibleWidth of 0 means no flexible sizing, and widgets keep their measured width.
        if (flexibleWidth != 0 && IsFlexible(i))
        {
            widget->SetWidth(flexibleWidth);
            w = flexibleWidth;
        }
        if (i > 0)
            x += MathEx::ToInt32(static_cast<double>(GetSpacing(static_cast<int64_t>(i) - 1, isFirst)) *
                                 factor);
        Engine::Transform& t = widget->Owner()->GetTransform();
        Engine::Vector3 p = t.LocalPosition();
        const auto pivot = static_cast<int32_t>(widget->GetPivot());
        // x is the cell's left edge, so the position moves right by half or all of w for a middle
        // or right pivot. A pivot outside 0 to 8 leaves the widget where it is, yet its width
        // still advances the run.
        if (pivot >= 0 && pivot <= 8)
        {
            const int32_t column = pivot % 3;
            p.x = static_cast<float>(column == 0 ? x : (column == 1 ? x + w / 2 : x + w));
            t.SetLocalPosition(p);
        }
        x += w;
        isFirst = false;
    }
}

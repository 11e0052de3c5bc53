/*
 * Stacks a list of widgets downwards and repeats the layout when a member is switched on or off.
 * Start hooks an EnableEventSender on each present member, and their events lead to
 * Reposition(true), which measures the members, shares out any spare height and hands the result
 * to PositionWidgets. The per-frame unforced call only refreshes the stored heights when the
 * list's size has changed. Measuring and placing must apply the same activity and gap rules, or
 * the pivot start would not match the stack.
 */
#include "ui/widgets/WidgetVerticalLayout.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(WidgetVerticalLayout);

WidgetVerticalLayout::~WidgetVerticalLayout()
{
    Unsubscribe();
}

void WidgetVerticalLayout::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("Spacing", &WidgetVerticalLayout::Spacing);
    fields.Add("MinHeights", &WidgetVerticalLayout::MinHeights);
    fields.Add("IsMinHeights", &WidgetVerticalLayout::IsMinHeights);
    fields.Add("IsLimited", &WidgetVerticalLayout::IsLimited);
    fields.Add("MaxHeight", &WidgetVerticalLayout::MaxHeight);
    fields.Add("Flexible", &WidgetVerticalLayout::Flexible);
    fields.Add("SkipDisabledWidget", &WidgetVerticalLayout::SkipDisabledWidget);
    fields.Add("AddSpacingToWidget", &WidgetVerticalLayout::AddSpacingToWidget);
    fields.Add("Pivot", &WidgetVerticalLayout::Pivot);
    fields.Add("List", &WidgetVerticalLayout::List);
}

void WidgetVerticalLayout::Start()
{
    if (List.empty())
        return;
    _senders.clear();
    for (const auto& member : List)
    {
        EnableEventSender* sender = nullptr;
        if (Toolkit::UIWidget* widget = member.Get())
        {
            sender = widget->GetComponent<EnableEventSender>();
            // A member without a sender gets one added, so its toggles are reported without any
            // setup on the widget.
            if (!sender)
                sender = widget->Owner()->AddComponent<EnableEventSender>();
            if (sender)
            {
                sender->OnEnabled.Add(this, &WidgetVerticalLayout::OnMemberToggled);
                sender->OnDisabled.Add(this, &WidgetVerticalLayout::OnMemberToggled);
            }
        }
        // A null is stored for an empty member too, keeping _senders index for index with List,
        // which IsActive relies on.
        _senders.emplace_back(sender);
    }
    Reposition(true);
}

// Runs from both OnDestroy and the destructor; the second call finds an empty list and does
// nothing. A sender that has already gone is passed over.
void WidgetVerticalLayout::Unsubscribe()
{
    for (const auto& ref : _senders)
    {
        if (EnableEventSender* sender = ref.Get())
        {
            sender->OnEnabled.RemoveAll(this);
            sender->OnDisabled.RemoveAll(this);
        }
    }
    _senders.clear();
}

bool WidgetVerticalLayout::IsActive(size_t index) const
{
    if (!SkipDisabledWidget)
        return true;
    // Before Start has filled _senders, or after List changes size, the indices can't be matched,
    // so the widget's own state decides instead.
    if (_senders.size() == List.size() && index < _senders.size())
    {
        if (const EnableEventSender* sender = _senders[index].Get())
            return sender->IsEnabled();
    }
    const Toolkit::UIWidget* widget = index < List.size() ? List[index].Get() : nullptr;
    return widget && widget->IsActiveAndEnabled();
}

int32_t WidgetVerticalLayout::GetWidgetHeight(size_t index) const
{
    // An index beyond MinHeights also measures 0, so InitHeights has to size that list before any
    // height is read.
    if (List.empty() || MinHeights.empty() || index >= List.size() || index >= MinHeights.size() ||
        !IsActive(index))
        return 0;
    const Toolkit::UIWidget* widget = List[index].Get();
    if (!widget)
        return 0;
    const int32_t height = widget->Height();
    const int32_t minimum = MinHeights[index];
    // A minimum below 1 means none: height 40 with minimum 60 gives 60, with minimum 0 it stays
    // 40.
    return minimum >= 1 && minimum > height ? minimum : height;
}

void WidgetVerticalLayout::InitHeights(bool force)
{
    if (!force && _heights.size() == List.size())
        return;
    // Minimums that don't match the list one for one are all replaced by zeros, not padded.
    if (MinHeights.size() != List.size())
        MinHeights.assign(List.size(), 0);
    _heights.assign(List.size(), 0);
    for (size_t i = 0; i < List.size(); ++i)
        _heights[i] = GetWidgetHeight(i);
}

void WidgetVerticalLayout::Reposition(bool force)
{
    if (List.empty())
        return;
    InitHeights(force);
    if (!force)
        return;
    // Stretching needs a positive limit and exactly one flag per member; otherwise members keep
    // their measured heights.
    const bool flexibleMode = IsLimited && MaxHeight > 0 && Flexible.size() == List.size();
    int32_t total = 0;
    int32_t flexibleCount = 0;
    for (size_t i = 0; i < List.size(); ++i)
    {
        const int32_t height = GetWidgetHeight(i);
        _heights[i] = height;
        if (!IsActive(i))
            continue;
        // Two members of 100 and 50 with gaps of 10 total 160 in Prev mode, where the first has no
        // gap before it, and 170 in Next mode, where the last one's gap counts too.
        if (AddSpacingToWidget == SpacingType::Prev && i > 0)
            total += SpacingAt(i - 1);
        else if (AddSpacingToWidget == SpacingType::Next)
            total += SpacingAt(i);
        if (flexibleMode && IsFlexible(i))
            ++flexibleCount;
        else
            total += height;
    }
    if (!flexibleMode || flexibleCount == 0)
        PositionWidgets(total, 0);
    else
        PositionWidgets(MaxHeight, (MaxHeight - total) / flexibleCount);
}

void WidgetVerticalLayout::PositionWidgets(int32_t height, int32_t flexibleHeight)
{
    // The start is the top edge of the stack relative to the origin: for a height of 300 it is 0,
    // 150 or 300 for Top, Center or Bottom.
    int32_t y = Pivot == PivotType::Top ? 0 : (Pivot == PivotType::Center ? height / 2 : height);
    for (size_t i = 0; i < List.size(); ++i)
    {
        Toolkit::UIWidget* widget = List[i].Get();
        if (!widget || !IsActive(i))
            continue;
        int32_t h = GetWidgetHeight(i);
        // Zero means no stretching, so flexible members then keep their own height.
        if (flexibleHeight != 0 && IsFlexible(i))
        {
            widget->SetHeight(flexibleHeight);
            h = flexibleHeight;
        }
        if (AddSpacingToWidget == SpacingType::Prev && i > 0)
            y -= SpacingAt(i - 1);
        Engine::Transform& t = widget->Owner()->GetTransform();
        Engine::Vector3 p = t.LocalPosition();
        const auto pivot = static_cast<int32_t>(widget->GetPivot());
        // The widget's own pivot row decides which part of it sits at the slot: with y at 0 and h
        // at 50, the rows give 0, -25 and -50. A pivot outside 0 to 8 leaves the widget where it
        // is, though its slot is still used up.
        if (pivot >= 0 && pivot <= 8)
        {
            const int32_t row = pivot / 3;
            p.y = static_cast<float>(row == 0 ? y : (row == 1 ? y - h / 2 : y - h));
            t.SetLocalPosition(p);
        }
        y -= h;
        if (AddSpacingToWidget == SpacingType::Next)
            y -= SpacingAt(i);
    }
}

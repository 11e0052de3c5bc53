/*
 * Drives a list box's integer scroll position from tween samples. PlayForward arms _needInit, and
 * the next sample then takes the list's position as the start if fromCurrentPosition is set.
 * Interpolated positions go through Write, which filters out repeats.
 */
#include "ui/widgets/TweenListBoxPosition.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(TweenListBoxPosition);

void TweenListBoxPosition::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UITweener::DescribeFields(fields);
    fields.Add("fromCurrentPosition", &TweenListBoxPosition::fromCurrentPosition);
}

void TweenListBoxPosition::PlayForward()
{
    // Set before the base call, so that a sample taken inside it already sees the flag.
    _needInit = true;
    Toolkit::UITweener::PlayForward();
}

void TweenListBoxPosition::SetStartToCurrentValue()
{
    if (auto* list = GetComponent<UIListBox>())
        from = list->ScrollAbsolutePosition();
}

void TweenListBoxPosition::SetEndToCurrentValue()
{
    if (auto* list = GetComponent<UIListBox>())
        to = list->ScrollAbsolutePosition();
}

void TweenListBoxPosition::SetCurrentValueToStart()
{
    if (auto* list = GetComponent<UIListBox>())
        Write(*list, from);
}

void TweenListBoxPosition::SetCurrentValueToEnd()
{
    if (auto* list = GetComponent<UIListBox>())
        Write(*list, to);
}

void TweenListBoxPosition::Write(UIListBox& list, UIListBox::Position position)
{
    // Compares with this tween's last write, not with the list, so a repeated position does not
    // undo scrolling done elsewhere. _hasLast lets the first write through whatever _lastValue
    // holds.
    if (_hasLast && position == _lastValue)
        return;
    _lastValue = position;
    _hasLast = true;
    if (!(list.ScrollAbsolutePosition() == position))
        list.ScrollToPosition(position);
}

void TweenListBoxPosition::OnUpdate(float factor, bool finished)
{
    auto* list = GetComponent<UIListBox>();
    if (!list)
        return;
    if (_needInit)
    {
        _needInit = false;
        if (fromCurrentPosition)
            from = list->ScrollAbsolutePosition();
    }
    const double f = MathEx::Clamp01(factor);
    // From 10 to 20 at a factor of 0.25 gives 12.5, which rounds to 12.
    const UIListBox::Position p{
        MathEx::RoundToInt(static_cast<double>(from.x) + static_cast<double>(to.x - from.x) * f),
        MathEx::RoundToInt(static_cast<double>(from.y) + static_cast<double>(to.y - from.y) * f)};
    Write(*list, p);
    if (finished)
    {
        // Asks the list itself instead of going through Write, which could skip `to` as a repeat.
        // It also covers a last factor that is not exactly 1.
        if (!(list->ScrollAbsolutePosition() == to))
            list->ScrollToPosition(to);
        _needInit = false;
    }
}

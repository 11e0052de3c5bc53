/*
 * Moves the list's stored scroll position one axis at a time. A variant of 3 moves both axes; one
 * with neither bit set still counts the request.
 */
#include "ui/controls/UIListBox.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(UIListBox);

void UIListBox::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("ScrollVariant", &UIListBox::ScrollVariant);
    fields.Add("LockScroll", &UIListBox::LockScroll);
}

void UIListBox::ScrollToPosition(Position position)
{
    if (LockScroll)
        return;
    ++_requests;
    if (ScrollVariant & 1)
        _position.y = position.y;
    if (ScrollVariant & 2)
        _position.x = position.x;
}

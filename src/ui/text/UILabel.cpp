/*
 * Stores the label's font size and marks the widget as changed only when the size differs.
 */
#include "ui/text/UILabel.h"

#include <algorithm>

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(UILabel);

void UILabelBase::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UIWidget::DescribeFields(fields);
    fields.Add("mFontSize", &UILabelBase::mFontSize);
}

void UILabelBase::SetFontSize(int32_t size)
{
    // Limited before the comparison, so -5 on a label already at 0 changes nothing.
    size = std::max(size, 0);
    if (size == mFontSize)
        return;
    mFontSize = size;
    MarkAsChanged();
}

/*
 * Sets the widget's size on the chosen axes to the largest content widget, in the late update so
 * that changes from the same frame's ordinary updates are included.
 */
#include "ui/widgets/MaxSizeFitter.h"

#include <algorithm>

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(MaxSizeFitter);

void MaxSizeFitter::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("FitToMaxWidth", &MaxSizeFitter::FitToMaxWidth);
    fields.Add("FitToMaxHeight", &MaxSizeFitter::FitToMaxHeight);
    fields.Add("ContentWidgets", &MaxSizeFitter::ContentWidgets);
}

void MaxSizeFitter::LateUpdate()
{
    Toolkit::UIWidget* self = _selfWidget.Get();
    if (ContentWidgets.empty() || !self)
        return;
    // A fitted axis starts at 0, so the widget can shrink as well as grow; the other axis keeps
    // its size.
    int32_t width = FitToMaxWidth ? 0 : self->Width();
    int32_t height = FitToMaxHeight ? 0 : self->Height();
    for (const auto& ref : ContentWidgets)
    {
        const Toolkit::UIWidget* content = ref.Get();
        // Empty references are skipped. If all are empty, a fitted axis is requested as 0.
        if (!content)
            continue;
        if (FitToMaxWidth)
            width = std::max(width, content->Width());
        if (FitToMaxHeight)
            height = std::max(height, content->Height());
    }
    self->SetDimensions(width, height);
}

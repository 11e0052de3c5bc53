/*
 * Scales the interface root so that layout units match the screen. PixelsPerUnit derives the
 * factor from the display and the manual size, and both UpdateScale and ActiveHeight build on it.
 */
#include "platform/widgets/UIRoot.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/Display.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UIRoot);

void UIRoot::DescribeFields(FieldList& fields)
{
    fields.Add("scalingStyle", &UIRoot::scalingStyle);
    fields.Add("manualWidth", &UIRoot::manualWidth);
    fields.Add("manualHeight", &UIRoot::manualHeight);
    fields.Add("fitWidth", &UIRoot::fitWidth);
    fields.Add("fitHeight", &UIRoot::fitHeight);
}

float UIRoot::PixelsPerUnit() const
{
    // Every other style is treated as constrained, on any platform.
    if (scalingStyle == Scaling::Flexible)
        return 1;
    const auto w = static_cast<float>(Display::Width());
    const auto h = static_cast<float>(Display::Height());
    // The lower limit of 1 prevents division by zero.
    const float byWidth = w / static_cast<float>(std::max(manualWidth, 1));
    const float byHeight = h / static_cast<float>(std::max(manualHeight, 1));
    // The smaller factor fits both sizes: 768 by 1334 units on a 1536 by 1334 screen gives min(2,
    // 1) = 1.
    if (fitWidth && fitHeight)
        return std::min(byWidth, byHeight);
    return fitWidth ? byWidth : byHeight;
}

float UIRoot::ActiveHeight() const
{
    return static_cast<float>(Display::Height()) / PixelsPerUnit();
}

void UIRoot::UpdateScale()
{
    const float s = PixelsPerUnit();
    Owner()->GetTransform().SetLocalScale({s, s, s});
}
}  // namespace Toolkit

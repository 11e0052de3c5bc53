/*
 * Binds the clipper on waking, preferring a widget on its own object to one above.
 */
#include "ui/widgets/UITransformClipper.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(UITransformClipper);

void UITransformClipper::Awake()
{
    auto* widget = GetComponent<Toolkit::UIWidget>();
    if (!widget)
        widget = GetComponentInParent<Toolkit::UIWidget>(true);
    Init(widget);
}

/*
 * Anchors a widget's top to its object's first child and its bottom to the last. Awake caches both
 * references, and LateUpdate compares child counts each time so that anchors are reset only after
 * a change.
 */
#include "app/WidgetSizeFitterByChildren.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(WidgetSizeFitterByChildren);

void WidgetSizeFitterByChildren::Awake()
{
    _transform = Owner();
    _widget = GetComponent<Toolkit::UIWidget>();
    if (Toolkit::UIWidget* widget = _widget.Get())
        widget->SetAnchor(Owner(), 0, 0, 0, 0);
}

void WidgetSizeFitterByChildren::LateUpdate()
{
    Engine::SceneObject* self = _transform.Get();
    Toolkit::UIWidget* widget = _widget.Get();
    if (!self || !widget)
        return;
    const auto count = static_cast<int32_t>(self->ChildCount());
    if (count == _childCount)
        return;
    // Stored before the empty check, so children going from 3 to 0 and back to 3 still count as a
    // change.
    _childCount = count;
    if (count == 0)
        return;
    widget->topAnchor.target = self->Child(0);
    widget->bottomAnchor.target = self->Child(static_cast<size_t>(count - 1));
    widget->ResetAndUpdateAnchors();
}

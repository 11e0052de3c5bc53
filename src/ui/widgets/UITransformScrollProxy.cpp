/*
 * Moves the listed objects whenever the bound widget raises Scrolled. Init transfers the
 * subscription from the old widget to the new one and lets UiClipper::Init capture each object's
 * base offset; LateUpdate does the first placement and refreshes the clipping, and both OnDestroy
 * and the destructor unsubscribe.
 */
#include "ui/widgets/UITransformScrollProxy.h"

#include <cfloat>

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(UITransformScrollProxy);

const Engine::Vector3 UITransformScrollProxy::DefaultPanelOffset{FLT_MAX, FLT_MAX, FLT_MAX};

UITransformScrollProxy::~UITransformScrollProxy()
{
    if (Toolkit::UIWidget* widget = _listened.Get())
        widget->Scrolled.Remove(_scrolled);
}

void UITransformScrollProxy::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("List", &UITransformScrollProxy::List);
}

void UITransformScrollProxy::Init(Toolkit::UIWidget* widget)
{
    // Binding the same widget again would capture BaseOffset from objects that scrolling has
    // already moved.
    if (widget == _widget.Get() && widget)
        return;
    if (Toolkit::UIWidget* old = _listened.Get())
        old->Scrolled.Remove(_scrolled);
    _scrolled = {};
    _listened = widget;
    if (widget)
        _scrolled = widget->Scrolled.Add(
            this, [this](Toolkit::UIWidget* w, Engine::Vector3 offset) { Scroll(w, offset); });
    UiClipper::Init(widget, List);
}

void UITransformScrollProxy::Scroll(Toolkit::UIWidget* widget, Engine::Vector3 offset)
{
    if (IsDestroyMarked() || !widget)
        return;
    if (widget != _widget.Get())
        UiClipper::Init(widget, List);
    const Engine::Transform& t = widget->Owner()->GetTransform();
    const Engine::Vector3 local = t.WorldToLocalMatrix().MultiplyVector(offset);
    for (const ScrollData& data : _data)
    {
        // Starts from the fixed BaseOffset, so successive offsets replace one another instead of
        // adding up.
        if (Engine::SceneObject* object = data.Transform.Get())
            object->GetTransform().SetPosition(t.TransformPoint(data.BaseOffset + local));
    }
    if (widget->Panel())
        SetClipRange();
}

void UITransformScrollProxy::LateUpdate()
{
    Toolkit::UIWidget* widget = _widget.Get();
    // True only before the first placement: the sentinel minus itself is 0, while an ordinary
    // offset leaves a difference near FLT_MAX whose square overflows to infinity.
    if ((_lastPanelOffset - DefaultPanelOffset).SqrMagnitude() < 9.9999994e-11f && widget)
    {
        _lastPanelOffset = widget->PanelOffset();
        Scroll(widget, _lastPanelOffset);
    }
    SetClipRange();
}

void UITransformScrollProxy::OnDestroy()
{
    if (Toolkit::UIWidget* widget = _listened.Get())
        widget->Scrolled.Remove(_scrolled);
    _listened = nullptr;
}

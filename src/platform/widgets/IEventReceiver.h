#pragma once

#include "platform/engine/Vector2.h"

namespace Engine
{
class SceneObject;
}

namespace Toolkit
{
// What the event camera tells the components of the object it hit. Only components that are
// active and enabled hear it; each call is guarded, so a failing handler is logged and the
// others still run. Drag deltas are in screen pixels.
class IEventReceiver
{
public:
    virtual void OnPress(bool pressed) { (void)pressed; }
    virtual void OnClick() {}
    virtual void OnDragStart() {}
    virtual void OnDrag(Engine::Vector2 delta) { (void)delta; }
    virtual void OnDragEnd() {}
    virtual void OnDrop(Engine::SceneObject* dragged) { (void)dragged; }
    virtual void OnScroll(float delta) { (void)delta; }
    virtual void OnHover(bool over) { (void)over; }
    virtual void OnSelect(bool selected) { (void)selected; }

protected:
    ~IEventReceiver() = default;
};
}  // namespace Toolkit

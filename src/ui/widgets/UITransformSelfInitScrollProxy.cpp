/*
 * Binds on start unless a widget is already set, searching from the parent so that one on its own
 * object is passed over.
 */
#include "ui/widgets/UITransformSelfInitScrollProxy.h"

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(UITransformSelfInitScrollProxy);

void UITransformSelfInitScrollProxy::Start()
{
    if (!_widget)
    {
        Engine::SceneObject* parent = Owner()->Parent();
        Init(parent ? parent->GetComponentInParent<Toolkit::UIWidget>(true) : nullptr);
    }
}

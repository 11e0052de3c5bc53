/*
 * Finds the listener on an object or adds one, so repeated calls share the same set of handler
 * lists.
 */
#include "platform/widgets/UIEventListener.h"

#include "platform/widgets/ComponentRegistry.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UIEventListener);

UIEventListener* UIEventListener::Get(Engine::SceneObject& object)
{
    if (auto* listener = object.GetComponent<UIEventListener>())
        return listener;
    return object.AddComponent<UIEventListener>();
}
}  // namespace Toolkit

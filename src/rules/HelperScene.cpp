/*
 * Spreads a layer through an object's subtree by recursion, one call level per generation of
 * children.
 */
#include "rules/HelperScene.h"

#include "platform/engine/SceneObject.h"

namespace Helper
{
void SetLayer(Engine::SceneObject* object, int32_t layer)
{
    if (!object)
        return;
    object->SetLayer(layer);
    for (size_t i = 0; i < object->ChildCount(); ++i)
        SetLayer(object->Child(i), layer);
}
}  // namespace Helper

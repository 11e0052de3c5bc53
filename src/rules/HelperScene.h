#pragma once

#include <cstdint>

namespace Engine
{
class SceneObject;
}

namespace Helper
{
// Gives the object and every object below it the layer, root first; nothing for no object.
void SetLayer(Engine::SceneObject* object, int32_t layer);
}  // namespace Helper

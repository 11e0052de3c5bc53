#pragma once

#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Color.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"

namespace Toolkit
{
class UIRect;

// Geometry helpers shared by the widgets.
namespace WidgetMath
{
// Each channel clamped to 0..1, times 255, rounded half to even.
Engine::Color32 ToColor32(Engine::Color color);

// One quad: positions (x0, y0), (x0, y1), (x1, y1), (x1, y0) from `v` = (x0, y0, x1, y1),
// texture coordinates likewise from `u`, the colour four times.
void AddQuad(std::vector<Engine::Vector3>& verts, std::vector<Engine::Vector2>& uvs,
             std::vector<Engine::Color32>& cols, Engine::Vector4 v, Engine::Vector4 u, Engine::Color32 color);

// The box around every widget in `content`'s subtree (active and enabled ones, unless
// `considerInactive`), in the space of `relativeTo`; centre and size 0 when there is none.
Engine::Bounds CalculateRelativeWidgetBounds(const Engine::Transform& relativeTo,
                                             const Engine::SceneObject& content,
                                             bool considerInactive = false);
// The same in world space.
Engine::Bounds CalculateAbsoluteWidgetBounds(const Engine::SceneObject& content);

// Moves a rectangle by whole units, shifting the offsets of its anchored sides along, so its
// anchors keep it where it was moved.
void MoveRect(UIRect& rect, float x, float y);
}  // namespace WidgetMath
}  // namespace Toolkit

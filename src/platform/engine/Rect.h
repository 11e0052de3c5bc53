#pragma once

#include "platform/engine/Vector2.h"

namespace Engine
{
// An axis-aligned rectangle: x, y of its minimum corner, width and height. == is exact.
struct Rect
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    // Inside or on the minimum edges, as the engine tests it.
    constexpr bool Contains(Vector2 p) const
    {
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};
}  // namespace Engine

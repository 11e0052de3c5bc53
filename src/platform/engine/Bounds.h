#pragma once

#include "platform/engine/Vector3.h"

namespace Engine
{
// An axis-aligned box as a centre and half-extents.
struct Bounds
{
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // From a centre and a full size.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

    constexpr Vector3 Size() const { return extents * 2; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr void SetMinMax(Vector3 min, Vector3 max)
    {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }
    // Grows to hold the point.
    constexpr void Encapsulate(Vector3 point)
    {
        SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
    }
    constexpr void Encapsulate(const Bounds& other)
    {
        Encapsulate(other.Min());
        Encapsulate(other.Max());
    }
    constexpr bool Contains(Vector3 p) const
    {
        const Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    friend constexpr bool operator==(const Bounds& a, const Bounds& b)
    {
        return a.center == b.center && a.extents == b.extents;
    }
};
}  // namespace Engine

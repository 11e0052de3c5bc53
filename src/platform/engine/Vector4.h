#pragma once

namespace Engine
{
// A 4D vector of floats (also a rectangle as x0, y0, x1, y1, or a clip range). == is the
// engine's approximate equality: the squared distance is below 1e-10.
struct Vector4
{
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b)
    {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).SqrMagnitude() < 1e-10f; }
    constexpr bool ExactlyEquals(Vector4 b) const { return x == b.x && y == b.y && z == b.z && w == b.w; }
};
}  // namespace Engine

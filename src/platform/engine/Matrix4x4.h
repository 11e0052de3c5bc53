#pragma once

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"

namespace Engine
{
// A 4 × 4 matrix of floats, column vectors (m[row][column]); points are transformed as
// M × (x, y, z, 1), directions as M × (x, y, z, 0).
struct Matrix4x4
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 Identity() { return {}; }
    // Translation × rotation × scale.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transforms only: the last row is taken as (0, 0, 0, 1).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // The identity when the matrix is singular.
    Matrix4x4 Inverse() const;
    Vector3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
    // Lengths of the three basis columns.
    Vector3 LossyScale() const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};
}  // namespace Engine

#include "platform/engine/Matrix4x4.h"

#include <cmath>

namespace Engine
{
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion q, Vector3 scale)
{
    Matrix4x4 r;
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z;
    const float wx = w * x, wy = w * y, wz = w * z;
    r.m[0][0] = (1 - 2 * (yy + zz)) * scale.x;
    r.m[0][1] = 2 * (xy - wz) * scale.y;
    r.m[0][2] = 2 * (xz + wy) * scale.z;
    r.m[1][0] = 2 * (xy + wz) * scale.x;
    r.m[1][1] = (1 - 2 * (xx + zz)) * scale.y;
    r.m[1][2] = 2 * (yz - wx) * scale.z;
    r.m[2][0] = 2 * (xz - wy) * scale.x;
    r.m[2][1] = 2 * (yz + wx) * scale.y;
    r.m[2][2] = (1 - 2 * (xx + yy)) * scale.z;
    r.m[0][3] = position.x;
    r.m[1][3] = position.y;
    r.m[2][3] = position.z;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const
{
    const float x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
    const float y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
    const float z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
    const float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
    if (w == 0 || w == 1)
        return {x, y, z};
    return {x / w, y / w, z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const
{
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vector3 Matrix4x4::LossyScale() const
{
    auto column = [this](int c)
    {
        return Vector3(m[0][c], m[1][c], m[2][c]).Magnitude();
    };
    return {column(0), column(1), column(2)};
}

Matrix4x4 Matrix4x4::Inverse() const
{
    // Gauss-Jordan with partial pivoting, in double precision.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            a[r][c] = m[r][c];
            a[r][c + 4] = r == c ? 1 : 0;
        }
    }
    for (int col = 0; col < 4; ++col)
    {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
        {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        }
        if (std::fabs(a[pivot][col]) < 1e-20)
            return Identity();
        if (pivot != col)
        {
            for (int c = 0; c < 8; ++c)
                std::swap(a[pivot][c], a[col][c]);
        }
        const double d = a[col][col];
        for (int c = 0; c < 8; ++c)
            a[col][c] /= d;
        for (int r = 0; r < 4; ++r)
        {
            if (r == col)
                continue;
            const double f = a[r][col];
            if (f == 0)
                continue;
            for (int c = 0; c < 8; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    Matrix4x4 result;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            result.m[r][c] = static_cast<float>(a[r][c + 4]);
    }
    return result;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    }
    return r;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b)
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            if (a.m[i][j] != b.m[i][j])
                return false;
        }
    }
    return true;
}
}  // namespace Engine

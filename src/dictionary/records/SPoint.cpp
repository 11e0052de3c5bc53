#include "dictionary/records/SPoint.h"

#include <fmt/format.h>

namespace
{
int32_t Add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t Sub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t Mul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
}  // namespace

SPoint::operator Point() const
{
    Point point(X, Y, Z);
    point._hash = _hash;
    return point;
}

int32_t SPoint::Grid2IsoX() const
{
    return Add(X, Add(Sub(Y, X), 1) / 2);
}

int32_t SPoint::Grid2IsoY() const
{
    return Sub(Y, X);
}

int32_t SPoint::Iso2GridX() const
{
    return Sub(X, Add(Y, 1) / 2);
}

int32_t SPoint::Iso2GridY() const
{
    return Sub(Add(X, Y), Add(Y, 1) / 2);
}

int32_t SPoint::GetHashCode() const
{
    if (!_hash)
        _hash = Point::HashOf(X, Y, Z);
    return *_hash;
}

bool SPoint::Equals(const Point* other) const
{
    return other != nullptr && X == other->X() && Y == other->Y() && Z == other->Z();
}

std::string SPoint::ToString() const
{
    return fmt::format("SPoint: x={}, y={}, z={}", X, Y, Z);
}

SPoint operator+(const SPoint& a, const SPoint& b)
{
    return SPoint(Add(a.X, b.X), Add(a.Y, b.Y), Add(a.Z, b.Z));
}

SPoint operator+(const SPoint& a, const Point& b)
{
    return SPoint(Add(a.X, b.X()), Add(a.Y, b.Y()), Add(a.Z, b.Z()));
}

SPoint operator-(const SPoint& a, const SPoint& b)
{
    return SPoint(Sub(a.X, b.X), Sub(a.Y, b.Y), Sub(a.Z, b.Z));
}

SPoint operator*(const SPoint& a, int32_t v)
{
    return SPoint(Mul(a.X, v), Mul(a.Y, v), Mul(a.Z, v));
}

#include "dictionary/records/Point.h"

#include <fmt/format.h>

namespace
{
int32_t Wrap(uint32_t value)
{
    return static_cast<int32_t>(value);
}

uint32_t U(int32_t value)
{
    return static_cast<uint32_t>(value);
}
}  // namespace

int32_t Point::HashOf(int32_t x, int32_t y, int32_t z)
{
    return Wrap((U(y) << 10) ^ (U(x) << 20) ^ U(z));
}

Point& Point::operator=(const Point& other)
{
    PointBase::X = other.PointBase::X;
    PointBase::Y = other.PointBase::Y;
    _z = other._z;
    _hash.reset();
    return *this;
}

void Point::SetX(int32_t value)
{
    PointBase::X = value;
    _hash.reset();
}

void Point::SetY(int32_t value)
{
    PointBase::Y = value;
    _hash.reset();
}

void Point::SetZ(int32_t value)
{
    _z = value;
    _hash.reset();
}

int32_t Point::Get(int32_t index) const
{
    switch (index)
    {
        case 0:
            return PointBase::X;
        case 1:
            return PointBase::Y;
        case 2:
            return _z;
        default:
            return 0;
    }
}

void Point::Set(int32_t index, int32_t value)
{
    switch (index)
    {
        case 0:
            SetX(value);
            break;
        case 1:
            SetY(value);
            break;
        case 2:
            SetZ(value);
            break;
        default:
            break;
    }
}

int32_t Point::GetHashCode() const
{
    if (!_hash)
        _hash = CalcHash();
    return *_hash;
}

int32_t Point::CalcHash() const
{
    return HashOf(PointBase::X, PointBase::Y, _z);
}

bool Point::Equals(const Point* other) const
{
    if (other == nullptr)
        return false;
    if (GetHashCode() != other->GetHashCode())
        return false;
    return PointBase::X == other->PointBase::X && PointBase::Y == other->PointBase::Y && _z == other->_z;
}

std::string Point::ToString() const
{
    return fmt::format("Point: x={}, y={}, z={}", PointBase::X, PointBase::Y, _z);
}

Point Point::ToIsoCoordinate() const
{
    return Point(Grid2IsoX(), Grid2IsoY(), _z);
}

Point Point::ToGridCoordinate() const
{
    return Point(Iso2GridX(), Iso2GridY(), _z);
}

Point operator+(const Point& a, const Point& b)
{
    return Point(Wrap(U(a.X()) + U(b.X())), Wrap(U(a.Y()) + U(b.Y())), 0);
}

Point operator-(const Point& a, const Point& b)
{
    return Point(Wrap(U(a.X()) - U(b.X())), Wrap(U(a.Y()) - U(b.Y())), 0);
}

Point operator*(const Point& a, int32_t v)
{
    return Point(Wrap(U(a.X()) * U(v)), Wrap(U(a.Y()) * U(v)), 0);
}

bool operator==(const Point& a, const Point& b)
{
    return a.X() == b.X() && a.Y() == b.Y() && a.Z() == b.Z();
}

bool AreEqual(const Point* a, const Point* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return *a == *b;
}

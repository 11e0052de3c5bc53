#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/PointBase.h"

struct SPoint;

// A place on the world map: X and Y on one kingdom's map, Z the kingdom's id. Used as a hash-map
// key on hot paths, so the hash is cached, computed at most once per change of coordinates:
// every setter clears it. Writing X or Y through the PointBase part bypasses the setters and
// leaves the cache as it was, as the base's plain fields always have. Arithmetic wraps at 32 bits.
class Point : public Quorvel::Norveks::Server::API::PointBase
{
public:
    Point() = default;
    Point(int32_t x, int32_t y, int32_t z) : PointBase(x, y), _z(z) {}
    // Copies the coordinates, not the cache.
    Point(const Point& other) : PointBase(other.PointBase::X, other.PointBase::Y), _z(other._z) {}
    Point& operator=(const Point& other);

    int32_t X() const { return PointBase::X; }
    void SetX(int32_t value);
    int32_t Y() const { return PointBase::Y; }
    void SetY(int32_t value);
    int32_t Z() const { return _z; }
    void SetZ(int32_t value);

    // Index 0 is X, 1 is Y, 2 is Z; any other index reads 0, and a write to it changes nothing
    // (the cache included).
    int32_t Get(int32_t index) const;
    void Set(int32_t index, int32_t value);
    int32_t operator[](int32_t index) const { return Get(index); }

    bool IsEmpty() const { return PointBase::X == 0 && PointBase::Y == 0 && _z == 0; }

    // (Y << 10) ^ (X << 20) ^ Z on 32 bits, cached until a setter runs.
    int32_t GetHashCode() const;
    // The same formula, computed afresh; the cache is neither read nor written.
    int32_t CalcHash() const;
    bool HasCachedHash() const { return _hash.has_value(); }
    // The hash formula shared with SPoint.
    static int32_t HashOf(int32_t x, int32_t y, int32_t z);

    // False for null; otherwise the hashes are compared first, then X, Y and Z.
    bool Equals(const Point* other) const;
    bool Equals(const Point& other) const { return Equals(&other); }

    // "Point: x={0}, y={1}, z={2}"
    std::string ToString() const;

    // This point read as grid coordinates, in iso form, and the other way round; Z is kept.
    Point ToIsoCoordinate() const;
    Point ToGridCoordinate() const;
    Point CreateFromXY() const { return Point(PointBase::X, PointBase::Y, 0); }
    Point Clone() const { return Point(PointBase::X, PointBase::Y, _z); }

    // Sums, differences and products of X and Y; the result's Z is 0.
    friend Point operator+(const Point& a, const Point& b);
    friend Point operator-(const Point& a, const Point& b);
    friend Point operator*(const Point& a, int32_t v);

    // X, Y and Z compared; the cache is not consulted.
    friend bool operator==(const Point& a, const Point& b);

private:
    friend struct SPoint;

    int32_t _z = 0;
    mutable std::optional<int32_t> _hash;
};

// Equality of two nullable points: both null are equal, exactly one null is not, otherwise X, Y
// and Z are compared.
bool AreEqual(const Point* a, const Point* b);

template <>
struct std::hash<Point>
{
    size_t operator()(const Point& point) const
    {
        return static_cast<size_t>(static_cast<uint32_t>(point.GetHashCode()));
    }
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "dictionary/records/Point.h"

// The value form of Point, for tight map-view arithmetic. The cached hash is part of the value:
// a copy carries it, and the plain fields X, Y and Z do not clear it, so a hash taken before a
// field write stays as it was. Unlike Point's, the operators work on Z too. Arithmetic wraps.
struct SPoint
{
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;

    SPoint() = default;
    SPoint(int32_t x, int32_t y) : X(x), Y(y) {}
    SPoint(int32_t x, int32_t y, int32_t z) : X(x), Y(y), Z(z) {}
    // Copies the coordinates and the cache state.
    SPoint(const Point& point) : X(point.X()), Y(point.Y()), Z(point.Z()), _hash(point._hash) {}
    // X and Y of the point with another Z; no cache.
    SPoint(const SPoint& point, int32_t z) : X(point.X), Y(point.Y), Z(z) {}
    SPoint(const Point& point, int32_t z) : X(point.X()), Y(point.Y()), Z(z) {}
    SPoint(const SPoint&) = default;
    SPoint& operator=(const SPoint&) = default;

    // A Point with the same coordinates and the same cache state.
    operator Point() const;

    int32_t Grid2IsoX() const;
    int32_t Grid2IsoY() const;
    int32_t Iso2GridX() const;
    int32_t Iso2GridY() const;
    bool IsEmpty() const { return X == 0 && Y == 0 && Z == 0; }

    // As Point's, cached in this value.
    int32_t GetHashCode() const;
    bool HasCachedHash() const { return _hash.has_value(); }

    // X, Y and Z compared; the cache is never consulted. Null is never equal.
    bool Equals(const SPoint& other) const { return X == other.X && Y == other.Y && Z == other.Z; }
    bool Equals(const Point* other) const;

    // "SPoint: x={0}, y={1}, z={2}"
    std::string ToString() const;

    SPoint ToIsoCoordinate() const { return SPoint(Grid2IsoX(), Grid2IsoY(), Z); }
    SPoint ToGridCoordinate() const { return SPoint(Iso2GridX(), Iso2GridY(), Z); }
    SPoint CreateFromXY() const { return SPoint(X, Y, 0); }

    friend SPoint operator+(const SPoint& a, const SPoint& b);
    friend SPoint operator+(const SPoint& a, const Point& b);
    friend SPoint operator-(const SPoint& a, const SPoint& b);
    friend SPoint operator*(const SPoint& a, int32_t v);

    friend bool operator==(const SPoint& a, const SPoint& b) { return a.Equals(b); }
    friend bool operator==(const SPoint& a, const Point& b) { return a.Equals(&b); }

private:
    mutable std::optional<int32_t> _hash;
};

template <>
struct std::hash<SPoint>
{
    size_t operator()(const SPoint& point) const
    {
        return static_cast<size_t>(static_cast<uint32_t>(point.GetHashCode()));
    }
};

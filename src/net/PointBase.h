#pragma once

#include <cstdint>

namespace Quorvel::Norveks::Server::API
{
// A map point. Map (isometric) coordinates are what location messages carry; grid coordinates
// number the same cells on an axis-aligned square grid. The server computes these the same way,
// so every division truncates toward zero and sums wrap at 32 bits.
class PointBase
{
public:
    int32_t X = 0;
    int32_t Y = 0;

    PointBase() = default;
    PointBase(int32_t x, int32_t y) : X(x), Y(y) {}
    PointBase(const PointBase&) = default;
    PointBase(PointBase&&) = default;
    PointBase& operator=(const PointBase&) = default;
    PointBase& operator=(PointBase&&) = default;
    virtual ~PointBase() = default;

    // The grid point of this map point.
    int32_t Iso2GridX() const;
    int32_t Iso2GridY() const;
    // The map point of this grid point.
    int32_t Grid2IsoX() const;
    int32_t Grid2IsoY() const;
};
}  // namespace Quorvel::Norveks::Server::API

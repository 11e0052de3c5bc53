#include "net/WorldInfo.h"

#include <cstdlib>

#include "net/PointBase.h"

namespace Quorvel::Norveks::Server::API
{
int32_t WorldInfo::GetKey(int32_t x, int32_t y)
{
    return static_cast<int32_t>((static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) & 0xFFFFu));
}

int32_t WorldInfo::GetSectorKeyByLocatonCoordinates(int32_t x, int32_t y)
{
    return GetKey(x / 4, y / 8);
}

std::unordered_set<int32_t> WorldInfo::GetSectorKeys(const PointBase& start, const PointBase& end)
{
    std::unordered_set<int32_t> keys;
    keys.insert(GetSectorKeyByLocatonCoordinates(start.X, start.Y));
    keys.insert(GetSectorKeyByLocatonCoordinates(end.X, end.Y));
    BresenhamDraw(start, end, keys);
    return keys;
}

void WorldInfo::BresenhamDraw(const PointBase& from, const PointBase& to, std::unordered_set<int32_t>& keys)
{
    // The line is drawn on the square grid, where a straight route is a straight line.
    const int32_t x0 = from.Iso2GridX();
    const int32_t y0 = from.Iso2GridY();
    const int32_t x1 = to.Iso2GridX();
    const int32_t y1 = to.Iso2GridY();

    // Differences in 64 bits: far-apart points must not overflow.
    const int64_t dx = std::llabs(static_cast<int64_t>(x1) - x0);
    const int32_t sx = x0 < x1 ? 1 : -1;
    const int64_t dy = std::llabs(static_cast<int64_t>(y1) - y0);
    const int32_t sy = y0 < y1 ? 1 : -1;
    int64_t err = dx > dy ? dx / 2 : -dy / 2;

    int32_t x = x0;
    int32_t y = y0;
    for (;;)
    {
        const PointBase cell(x, y);
        keys.insert(GetSectorKeyByLocatonCoordinates(cell.Grid2IsoX(), cell.Grid2IsoY()));
        if (x == x1 && y == y1)
            break;
        // Both tests use the error before this step, so one step may move along both axes.
        const int64_t e2 = err;
        if (e2 > -dx)
        {
            err -= dy;
            x += sx;
        }
        if (e2 < dy)
        {
            err += dx;
            y += sy;
        }
    }
}
}  // namespace Quorvel::Norveks::Server::API

#pragma once

#include <cstdint>
#include <unordered_set>

namespace Quorvel::Norveks::Server::API
{
class PointBase;

// Sector keys as the server computes them: a sector spans 4 columns and 8 rows of map cells.
class WorldInfo
{
public:
    // x in the upper 16 bits, the low 16 bits of y in the lower half.
    static int32_t GetKey(int32_t x, int32_t y);
    // The key of the sector holding map cell (x, y); the division truncates toward zero.
    static int32_t GetSectorKeyByLocatonCoordinates(int32_t x, int32_t y);
    // Keys of every sector a straight route from start to end crosses, both ends included.
    static std::unordered_set<int32_t> GetSectorKeys(const PointBase& start, const PointBase& end);
    // Adds the sector key of every cell of the grid line between two map points.
    static void BresenhamDraw(const PointBase& from, const PointBase& to, std::unordered_set<int32_t>& keys);
};
}  // namespace Quorvel::Norveks::Server::API

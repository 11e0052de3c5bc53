#include <unordered_map>

#include <gtest/gtest.h>

#include "dictionary/core/EnumComparer.h"
#include "dictionary/records/Point.h"
#include "dictionary/records/SPoint.h"

namespace
{
TEST(PointTest, HashFormula)
{
    EXPECT_EQ(Point(1, 2, 3).GetHashCode(), 1050627);
    EXPECT_EQ(Point(-1, 0, 0).GetHashCode(), -1048576);
    EXPECT_EQ(Point(0, -1, 0).GetHashCode(), -1024);
    EXPECT_EQ(Point(4096, 0, 0).GetHashCode(), 0);  // the shifted X leaves the word
    EXPECT_EQ(SPoint(1, 2, 3).GetHashCode(), 1050627);
}

TEST(PointTest, EverySetterClearsTheCache)
{
    Point point(1, 2, 3);
    EXPECT_FALSE(point.HasCachedHash());
    point.GetHashCode();
    EXPECT_TRUE(point.HasCachedHash());
    point.SetX(5);
    EXPECT_FALSE(point.HasCachedHash());
    EXPECT_EQ(point.GetHashCode(), Point(5, 2, 3).CalcHash());
    point.SetY(7);
    EXPECT_EQ(point.GetHashCode(), Point(5, 7, 3).CalcHash());
    point.SetZ(9);
    EXPECT_EQ(point.GetHashCode(), Point(5, 7, 9).CalcHash());
    point.Set(0, 1);
    EXPECT_EQ(point.GetHashCode(), Point(1, 7, 9).CalcHash());

    // An index outside 0 to 2 changes nothing, the cache included.
    point.Set(3, 100);
    EXPECT_TRUE(point.HasCachedHash());
    EXPECT_EQ(point.Get(-1), 0);
    EXPECT_EQ(point[3], 0);
    EXPECT_EQ(point[2], 9);
}

TEST(PointTest, CopiesDoNotCarryTheCacheButSPointConversionsDo)
{
    Point point(1, 2, 3);
    point.GetHashCode();
    EXPECT_FALSE(Point(point).HasCachedHash());
    EXPECT_FALSE(point.Clone().HasCachedHash());

    const SPoint spoint = point;
    EXPECT_TRUE(spoint.HasCachedHash());

    // A stale SPoint cache travels into the Point: the hash is the copied value, not recomputed.
    SPoint stale(1, 2, 3);
    stale.GetHashCode();
    stale.X = 50;
    const Point fromStale = stale;
    EXPECT_TRUE(fromStale.HasCachedHash());
    EXPECT_EQ(fromStale.GetHashCode(), 1050627);
    EXPECT_NE(fromStale.CalcHash(), 1050627);
    // Equals trusts the cached hashes first.
    EXPECT_FALSE(fromStale.Equals(Point(50, 2, 3)));
    EXPECT_TRUE(fromStale == Point(50, 2, 3));
    EXPECT_FALSE(SPoint(stale, 3).HasCachedHash());
}

TEST(PointTest, Equality)
{
    EXPECT_TRUE(AreEqual(nullptr, nullptr));
    const Point point(1, 2, 3);
    EXPECT_FALSE(AreEqual(&point, nullptr));
    EXPECT_FALSE(point.Equals(nullptr));
    EXPECT_TRUE(point.Equals(Point(1, 2, 3)));
    EXPECT_FALSE(point == Point(1, 2, 4));
    EXPECT_TRUE(SPoint(1, 2, 3) == point);
    EXPECT_TRUE(point == SPoint(1, 2, 3));
    EXPECT_TRUE(SPoint(1, 2, 3) != Point(1, 2, 0));
    EXPECT_FALSE(SPoint(1, 2, 3).Equals(static_cast<const Point*>(nullptr)));
}

TEST(PointTest, Arithmetic)
{
    EXPECT_EQ(Point(1, 2, 3) - Point(1, 1, 7), Point(0, 1, 0));
    EXPECT_EQ(Point(1, 2, 3) + Point(1, 1, 7), Point(2, 3, 0));
    EXPECT_EQ(Point(1, 2, 3) * 3, Point(3, 6, 0));
    EXPECT_EQ(SPoint(1, 2, 3) - SPoint(1, 1, 7), SPoint(0, 1, -4));
    EXPECT_EQ(SPoint(1, 2, 3) + Point(1, 1, 7), SPoint(2, 3, 10));
    EXPECT_EQ(SPoint(1, 2, 3) * 2, SPoint(2, 4, 6));
    EXPECT_EQ(Point(2147483647, 0, 0) + Point(1, 0, 0), Point(-2147483647 - 1, 0, 0));  // wraps
}

TEST(PointTest, GridAndIso)
{
    struct Case
    {
        int32_t gx, gy, ix, iy;
    };
    for (const auto& c : {Case{0, 0, 0, 0}, Case{1, 0, 1, -1}, Case{3, 0, 2, -3}, Case{-3, -2, -2, 1}})
    {
        const Point grid(c.gx, c.gy, 4);
        EXPECT_EQ(grid.ToIsoCoordinate(), Point(c.ix, c.iy, 4));
        EXPECT_EQ(grid.ToIsoCoordinate().ToGridCoordinate(), grid);
        EXPECT_EQ(SPoint(grid).ToIsoCoordinate(), SPoint(c.ix, c.iy, 4));
        EXPECT_EQ(SPoint(c.ix, c.iy, 4).ToGridCoordinate(), SPoint(c.gx, c.gy, 4));
    }
    // Division truncates toward zero.
    EXPECT_EQ(Point(0, -2, 0).ToGridCoordinate(), Point(0, -2, 0));
    EXPECT_EQ(Point(0, -3, 0).ToGridCoordinate(), Point(1, -2, 0));
}

TEST(PointTest, TextAndEmptiness)
{
    EXPECT_EQ(Point(10, -4, 2).ToString(), "Point: x=10, y=-4, z=2");
    EXPECT_EQ(SPoint(10, -4, 2).ToString(), "SPoint: x=10, y=-4, z=2");
    EXPECT_TRUE(Point().IsEmpty());
    EXPECT_FALSE(Point(0, 0, 1).IsEmpty());
    EXPECT_FALSE(SPoint(0, 0, 1).IsEmpty());
    EXPECT_EQ(Point(7, 8, 9).CreateFromXY(), Point(7, 8, 0));
}

TEST(PointTest, AsHashMapKey)
{
    std::unordered_map<Point, int> byPoint;
    byPoint[Point(1, 2, 3)] = 5;
    EXPECT_EQ(byPoint.at(Point(1, 2, 3)), 5);
    EXPECT_FALSE(byPoint.contains(Point(1, 2, 4)));
}

enum class Sample : int32_t
{
    A = 1,
    B = 2,
};

TEST(EnumComparerTest, ComparesAndHashesTheIntegerValue)
{
    EnumComparer<Sample> comparer;
    EXPECT_TRUE(comparer(Sample::A, Sample::A));
    EXPECT_FALSE(comparer(Sample::A, Sample::B));
    EXPECT_EQ(EnumComparer<Sample>::GetHashCode(static_cast<Sample>(77)), 77);  // an unnamed value too
    std::unordered_map<Sample, int, EnumComparer<Sample>, EnumComparer<Sample>> table;
    table[static_cast<Sample>(-5)] = 1;
    EXPECT_EQ(table.at(static_cast<Sample>(-5)), 1);
}
}  // namespace

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

#include "net/AllianceCityConvertor.h"
#include "net/PointBase.h"
#include "net/SpecialSkillHelper.h"
#include "net/WorldInfo.h"

using Quorvel::Norveks::Server::API::AllianceCityConvertor;
using Quorvel::Norveks::Server::API::PointBase;
using Quorvel::Norveks::Server::API::WorldInfo;
using Quorvel::Norveks::Server::API::SpecialSkills::SpecialSkillCategory;
using Quorvel::Norveks::Server::API::SpecialSkills::SpecialSkillHelper;

namespace
{
struct ConversionCase
{
    int32_t mapX, mapY, gridX, gridY;
};

std::unordered_set<int32_t> Sectors(const std::vector<std::pair<int32_t, int32_t>>& sectors)
{
    std::unordered_set<int32_t> keys;
    for (auto [x, y] : sectors)
        keys.insert(WorldInfo::GetKey(x, y));
    return keys;
}
}  // namespace

TEST(PointBase, ConvertsBetweenMapAndGrid)
{
    const std::vector<ConversionCase> cases = {
        {10, 5, 7, 12},
        {0, -2, 0, -2},
        {3, -1, 3, 2},
        // (-3) / 2 truncates to -1; flooring would give another cell.
        {0, -4, 1, -3},
        {0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        PointBase map(c.mapX, c.mapY);
        EXPECT_EQ(map.Iso2GridX(), c.gridX) << c.mapX << "," << c.mapY;
        EXPECT_EQ(map.Iso2GridY(), c.gridY) << c.mapX << "," << c.mapY;
        PointBase grid(c.gridX, c.gridY);
        EXPECT_EQ(grid.Grid2IsoX(), c.mapX) << c.gridX << "," << c.gridY;
        EXPECT_EQ(grid.Grid2IsoY(), c.mapY) << c.gridX << "," << c.gridY;
    }
}

TEST(PointBase, ConversionsAreInversesAroundTheOrigin)
{
    for (int32_t x = -17; x <= 17; ++x)
    {
        for (int32_t y = -17; y <= 17; ++y)
        {
            PointBase map(x, y);
            PointBase grid(map.Iso2GridX(), map.Iso2GridY());
            EXPECT_EQ(grid.Grid2IsoX(), x);
            EXPECT_EQ(grid.Grid2IsoY(), y);
            PointBase back(PointBase(x, y).Grid2IsoX(), PointBase(x, y).Grid2IsoY());
            EXPECT_EQ(back.Iso2GridX(), x);
            EXPECT_EQ(back.Iso2GridY(), y);
        }
    }
}

TEST(PointBase, ExtremeCoordinatesWrapInsteadOfOverflowing)
{
    PointBase point(INT32_MAX, INT32_MAX);
    // (INT32_MAX + 1) wraps to INT32_MIN as in 32-bit arithmetic: X - (INT32_MIN / 2).
    EXPECT_EQ(point.Iso2GridX(), static_cast<int32_t>(static_cast<uint32_t>(INT32_MAX) + 1073741824u));
    EXPECT_EQ(PointBase(INT32_MIN, INT32_MAX).Grid2IsoY(), -1);
}

TEST(WorldInfo, KeysPackXHighAndLowBitsOfY)
{
    EXPECT_EQ(WorldInfo::GetKey(1, 2), 65538);
    EXPECT_EQ(WorldInfo::GetKey(0, -1), 65535);
    EXPECT_EQ(WorldInfo::GetKey(-1, 0), -65536);
    EXPECT_EQ(WorldInfo::GetKey(-1, -1), -1);
    EXPECT_EQ(WorldInfo::GetKey(0, 0x12345), 0x2345);
}

TEST(WorldInfo, SectorKeyTruncatesTowardZero)
{
    EXPECT_EQ(WorldInfo::GetSectorKeyByLocatonCoordinates(7, 15), WorldInfo::GetKey(1, 1));
    EXPECT_EQ(WorldInfo::GetSectorKeyByLocatonCoordinates(8, 16), WorldInfo::GetKey(2, 2));
    EXPECT_EQ(WorldInfo::GetSectorKeyByLocatonCoordinates(-1, -1), WorldInfo::GetKey(0, 0));
    EXPECT_EQ(WorldInfo::GetSectorKeyByLocatonCoordinates(-4, -8), WorldInfo::GetKey(-1, -1));
}

TEST(WorldInfo, SectorKeysOfRoutes)
{
    struct RouteCase
    {
        PointBase start, end;
        std::vector<std::pair<int32_t, int32_t>> sectors;
    };
    const std::vector<RouteCase> cases = {
        // Grid (0, 0) to (8, 8): nine cells, all back in map row 0.
        {{0, 0}, {8, 0}, {{0, 0}, {1, 0}, {2, 0}}},
        {{1, 1}, {2, 3}, {{0, 0}}},
        {{5, 5}, {5, 5}, {{1, 0}}},
        {{3, 10}, {-9, -30}, {{-2, -3}, {-1, -3}, {-1, -2}, {-1, -1}, {0, 0}, {0, 1}, {0, -1}}},
        {{100, 7},
         {90, 60},
         {{22, 6}, {22, 7}, {23, 4}, {23, 5}, {23, 6}, {24, 1}, {24, 2}, {24, 3}, {25, 0}}},
        {{-5, -17}, {20, 3}, {{-1, -2}, {0, -2}, {0, -1}, {1, 0}, {1, -1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(WorldInfo::GetSectorKeys(c.start, c.end), Sectors(c.sectors))
            << c.start.X << "," << c.start.Y << " -> " << c.end.X << "," << c.end.Y;
    }
}

TEST(WorldInfo, BresenhamDrawAddsToTheGivenSet)
{
    std::unordered_set<int32_t> keys = {12345};
    WorldInfo::BresenhamDraw(PointBase(0, 0), PointBase(8, 0), keys);
    std::unordered_set<int32_t> expected = Sectors({{0, 0}, {1, 0}, {2, 0}});
    expected.insert(12345);
    EXPECT_EQ(keys, expected);
}

TEST(AllianceCityConvertor, TimeFactorRunsFromMinToMax)
{
    // At timeMax the factor is conversionFactorMax (4): rate 2 / 4 = 0.5.
    EXPECT_EQ(AllianceCityConvertor::ConvertCounting(100, 10, 10, 0, 2, 4, 1, 1, 0, 0), 50.0);
    // At timeMin it is conversionFactorMin (1): rate 2.
    EXPECT_EQ(AllianceCityConvertor::ConvertCounting(100, 0, 10, 0, 2, 4, 1, 1, 0, 0), 200.0);
    EXPECT_EQ(AllianceCityConvertor::ConvertResultCounting(50, 10, 10, 0, 2, 4, 1, 1, 0, 0), 100.0);
    EXPECT_EQ(AllianceCityConvertor::ConvertResultCounting(200, 0, 10, 0, 2, 4, 1, 1, 0, 0), 100.0);
}

TEST(AllianceCityConvertor, BonusesLowerThePriceAndRoundOutward)
{
    // rate = 0.9 * 2 * 1 / 4 = 0.45; cost = 0.9 * 45 = 40.5, rounded up.
    EXPECT_EQ(AllianceCityConvertor::ConvertCounting(100, 10, 10, 0, 2, 4, 1, 1, 0.1, 10), 41.0);
    // 41 / (0.9 * 0.45) = 101.2..., rounded down.
    EXPECT_EQ(AllianceCityConvertor::ConvertResultCounting(41, 10, 10, 0, 2, 4, 1, 1, 0.1, 10), 101.0);
    // Halfway in time the factor is 2.5; count normalisation 3 makes the rate 2.4.
    EXPECT_EQ(AllianceCityConvertor::ConvertCounting(10, 5, 10, 0, 2, 4, 1, 3, 0, 0), 24.0);
}

TEST(SpecialSkillHelper, GroupsByCategory)
{
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {0, 0},  {1, 1},  {2, 1},  {3, 1},  {4, 2},  {5, 2},  {6, 2},  {7, 2},  {8, 2},  {9, 2},
        {10, 3}, {11, 3}, {12, 3}, {13, 3}, {14, 3}, {15, 3}, {16, 3}, {17, 0}, {-1, 0},
    };
    for (auto [category, group] : cases)
    {
        EXPECT_EQ(
            SpecialSkillHelper::GetGroupBySpecialSkillCategory(static_cast<SpecialSkillCategory>(category)),
            group)
            << category;
    }
}

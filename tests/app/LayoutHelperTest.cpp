/*
 * Checks the order in which LayoutHelper's three fill functions report layout steps through their
 * callback. Steps runs one of them and turns each callback into a letter plus its index, so a
 * whole layout can be compared as a flat list of strings. The cases cover partial, full and
 * overfull grids, zero items, and row sizes or counts below one.
 */
#include "app/LayoutHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace
{
// "L0" open, "E0" close, "S1" row spacing, "I2" item, "s2" item spacing, "D4" dummy.
std::vector<std::string> Steps(void (*fill)(const LayoutHelper::Callback&, int32_t, int32_t, int32_t),
                               int32_t items, int32_t rowSize, int32_t rowCount)
{
    std::vector<std::string> steps;
    fill(
        [&steps](LayoutControlType type, int32_t index)
        {
            // The enum's numeric value picks the letter, so this array must stay in the declared
            // order of LayoutControlType; a reordered enum would mislabel the steps.
            static const char* const letters[] = {"L", "E", "S", "I", "s", "D"};
            steps.push_back(letters[static_cast<int>(type)] + std::to_string(index));
        },
        items, rowSize, rowCount);
    return steps;
}

using Steps_ = std::vector<std::string>;

TEST(LayoutHelper, LineByLine)
{
    EXPECT_EQ(Steps(&LayoutHelper::FillItemsLineByLine, 3, 5, 1),
              (Steps_{"L0", "I0", "s0", "I1", "s1", "I2", "E0"}));
    // One row of three holds only items 0 to 2, so items 3 to 5 get no step.
    EXPECT_EQ(Steps(&LayoutHelper::FillItemsLineByLine, 6, 3, 1),
              (Steps_{"L0", "I0", "s0", "I1", "s1", "I2", "E0"}));
    EXPECT_EQ(Steps(&LayoutHelper::FillItemsLineByLine, 5, 3, 2),
              (Steps_{"L0", "I0", "s0", "I1", "s1", "I2", "E0", "S1", "L1", "I3", "s3", "I4", "E1"}));
    // A full last row closes once.
    EXPECT_EQ(Steps(&LayoutHelper::FillItemsLineByLine, 2, 1, 5),
              (Steps_{"L0", "I0", "E0", "S1", "L1", "I1", "E1"}));
    EXPECT_TRUE(Steps(&LayoutHelper::FillItemsLineByLine, 0, 3, 2).empty());
}

TEST(LayoutHelper, WithDummies)
{
    // This variant reports no closing steps and gives 0 as the index of each row and row spacing.
    // Dummies fill the grid: 2 rows of 3 make 6 cells, so 4 items leave D4 and D5.
    EXPECT_EQ(Steps(&LayoutHelper::FillItemsLineByLineWithDummies, 4, 3, 2),
              (Steps_{"L0", "I0", "s0", "I1", "s1", "I2", "S0", "L0", "I3", "s3", "D4", "s4", "D5"}));
    EXPECT_EQ(Steps(&LayoutHelper::FillItemsLineByLineWithDummies, 4, 3, 1),
              (Steps_{"L0", "I0", "s0", "I1", "s1", "I2"}));
    EXPECT_TRUE(Steps(&LayoutHelper::FillItemsLineByLineWithDummies, 0, 3, 2).empty());
}

TEST(LayoutHelper, Evenly)
{
    // Two rows needed of 5: the row size becomes 4.
    EXPECT_EQ(Steps(&LayoutHelper::FillItemsLineByLineWithEqual, 7, 5, 3),
              (Steps_{"L0", "I0", "s0", "I1", "s1", "I2", "s2", "I3", "E0", "S1", "L1", "I4", "s4", "I5",
                      "s5", "I6", "E1"}));
    // Four rows would be needed, three allowed: item 6 is left out.
    const auto steps = Steps(&LayoutHelper::FillItemsLineByLineWithEqual, 7, 2, 3);
    // Three rows of 2 give 6 cells, so item 5 is the last one placed and row 2 still closes.
    EXPECT_EQ(steps.back(), "E2");
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "I5"), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "I6"), 0);
}

TEST(LayoutHelper, RowSizeOrCountBelowOneIsTakenAsOne)
{
    TestSupport::LogCapture log;
    const Steps_ oneByOne = {"L0", "I0", "E0", "S1", "L1", "I1", "E1"};
    EXPECT_EQ(Steps(&LayoutHelper::FillItemsLineByLine, 2, 0, 2), oneByOne);
    EXPECT_EQ(Steps(&LayoutHelper::FillItemsLineByLineWithEqual, 2, 0, 2), oneByOne);
    // Negative sizes are raised to 1 just like zero: two rows of one item, with no dummy needed.
    EXPECT_EQ(Steps(&LayoutHelper::FillItemsLineByLineWithDummies, 2, -3, 2),
              (Steps_{"L0", "I0", "S0", "L0", "I1"}));
    EXPECT_EQ(Steps(&LayoutHelper::FillItemsLineByLine, 3, 3, 0),
              (Steps_{"L0", "I0", "s0", "I1", "s1", "I2", "E0"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "row size 0 taken as 1"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "row count 0 taken as 1"));
}
}  // namespace

#pragma once

#include <cstdint>
#include <functional>

#include "app/LayoutControlType.h"

// Decides the rows of a grid of items; the caller adds a control for each step it is called
// with. A row size or row count below 1 is taken as 1 (logged). No items, no calls.
class LayoutHelper
{
public:
    using Callback = std::function<void(LayoutControlType type, int32_t index)>;

    // Rows of up to rowSize items, at most rowCount rows; items that do not fit are left out.
    static void FillItemsLineByLine(const Callback& callback, int32_t itemCount, int32_t rowSize,
                                    int32_t rowCount);
    // As above with the last row filled up with dummy places. Closes no row and passes 0 as the
    // index of every row step.
    static void FillItemsLineByLineWithDummies(const Callback& callback, int32_t itemCount, int32_t rowSize,
                                               int32_t rowCount);
    // As FillItemsLineByLine, with the items spread evenly over the rows they need when the row
    // count allows that many.
    static void FillItemsLineByLineWithEqual(const Callback& callback, int32_t itemCount, int32_t rowSize,
                                             int32_t rowCount);
};

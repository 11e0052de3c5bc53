/*
 * Walks a grid of items row by row and reports each step to the callback, creating nothing itself.
 * The plain and the dummy-filling fills each run their own loop; the even fill only picks a better
 * row size and hands over to the plain one. Steps arrive in layout order within the call, so the
 * callback can build controls as it goes.
 */
#include "app/LayoutHelper.h"

#include "platform/core/Format.h"
#include "platform/engine/Log.h"

namespace
{
// Below 1 the rows would never fill, or a division would be by 0.
int32_t AtLeastOne(int32_t value, const char* what)
{
    if (value >= 1)
        return value;
    Engine::Log::Error(Format("LayoutHelper: {0} {1} taken as 1", what, value));
    return 1;
}

// Division rounded up: 5 items in rows of 2 give (5 + 1) / 2 = 3. It works in 64 bits because the
// sum can pass the int32_t range.
int64_t RowsNeeded(int32_t itemCount, int32_t rowSize)
{
    return (static_cast<int64_t>(itemCount) + rowSize - 1) / rowSize;
}
}  // namespace

void LayoutHelper::FillItemsLineByLine(const Callback& callback, int32_t itemCount, int32_t rowSize,
                                       int32_t rowCount)
{
    if (itemCount <= 0 || !callback)
        return;
    rowSize = AtLeastOne(rowSize, "row size");
    rowCount = AtLeastOne(rowCount, "row count");
    callback(LayoutControlType::HorizontalLayout, 0);
    int32_t row = 0;
    int32_t inRow = 0;
    for (int32_t i = 0; i < itemCount; ++i)
    {
        // Spacing goes between neighbours only, so it precedes each item but the first of a row
        // and carries the index of the item before it.
        if (inRow > 0)
            callback(LayoutControlType::ItemSpacing, i - 1);
        callback(LayoutControlType::Item, i);
        if (++inRow < rowSize)
            continue;
        // Stopping here keeps an empty row from being opened after a full last one. With 5 items,
        // rows of 2 and 2 rows, it breaks after item 3 and item 4 is left out.
        if (i == itemCount - 1 || row >= rowCount - 1)
            break;
        callback(LayoutControlType::HorizontalLayoutEnd, row);
        ++row;
        callback(LayoutControlType::HorizontalLayoutSpacing, row);
        callback(LayoutControlType::HorizontalLayout, row);
        inRow = 0;
    }
    // Closes the last row, full or not, since both ways out of the loop skip the close inside it.
    callback(LayoutControlType::HorizontalLayoutEnd, row);
}

void LayoutHelper::FillItemsLineByLineWithDummies(const Callback& callback, int32_t itemCount,
                                                  int32_t rowSize, int32_t rowCount)
{
    if (itemCount <= 0 || !callback)
        return;
    rowSize = AtLeastOne(rowSize, "row size");
    rowCount = AtLeastOne(rowCount, "row count");
    // Counts whole rows: 5 items in rows of 3 make 6 places, and place 5 becomes a dummy.
    const int64_t places = RowsNeeded(itemCount, rowSize) * rowSize;
    callback(LayoutControlType::HorizontalLayout, 0);
    int32_t inRow = 0;
    int32_t finishedRows = 0;
    for (int64_t place = 0; place < places; ++place)
    {
        const auto k = static_cast<int32_t>(place);
        if (inRow > 0)
            callback(LayoutControlType::ItemSpacing, k - 1);
        callback(k < itemCount ? LayoutControlType::Item : LayoutControlType::DummyItem, k);
        if (++inRow < rowSize)
            continue;
        if (place == places - 1 || finishedRows + 1 >= rowCount)
            break;
        ++finishedRows;
        callback(LayoutControlType::HorizontalLayoutSpacing, 0);
        callback(LayoutControlType::HorizontalLayout, 0);
        inRow = 0;
    }
}

void LayoutHelper::FillItemsLineByLineWithEqual(const Callback& callback, int32_t itemCount, int32_t rowSize,
                                                int32_t rowCount)
{
    if (itemCount <= 0 || !callback)
        return;
    rowSize = AtLeastOne(rowSize, "row size");
    rowCount = AtLeastOne(rowCount, "row count");
    const int64_t needed = RowsNeeded(itemCount, rowSize);
    // With 7 items, rows of 5 and 2 rows allowed, 2 rows are needed and the size becomes (7 + 1) /
    // 2 = 4, giving rows of 4 and 3. With only 1 row allowed the size stays 5, so as many items as
    // possible show.
    if (rowCount >= needed)
        rowSize = static_cast<int32_t>((itemCount + needed - 1) / needed);
    FillItemsLineByLine(callback, itemCount, rowSize, rowCount);
}

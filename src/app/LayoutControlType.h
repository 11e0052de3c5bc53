#pragma once

#include <cstdint>

// A step of a line-by-line item layout.
enum class LayoutControlType : int32_t
{
    HorizontalLayout = 0,         // open a row
    HorizontalLayoutEnd = 1,      // close a row
    HorizontalLayoutSpacing = 2,  // space between rows
    Item = 3,                     // the item with that index
    ItemSpacing = 4,              // space after the item with that index
    DummyItem = 5,                // an empty place filling the last row
};

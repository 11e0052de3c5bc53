#pragma once

#include <cstdint>

// What happened to the data a change event carries.
enum class UpdateTypes : int32_t
{
    Add = 0,
    Update = 1,
    Remove = 2,
    Refresh = 3,
};

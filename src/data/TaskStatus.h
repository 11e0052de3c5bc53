#pragma once

#include <cstdint>

namespace Data
{
enum class TaskStatus : int32_t
{
    Undefined = 0,
    Inactive = 1,
    Active = 2,
    Completed = 3,
    Closed = 4,
};
}  // namespace Data

#pragma once

#include <cstdint>

namespace Data
{
// Where a march is on its way.
enum class MarchDirection : int32_t
{
    Undefined = 0,
    Forward = 1,
    Waiting = 2,
    Mining = 3,
    Backward = 4,
};
}  // namespace Data

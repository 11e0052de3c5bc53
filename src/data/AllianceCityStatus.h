#pragma once

#include <cstdint>

namespace Data
{
enum class AllianceCityStatus : int32_t
{
    Undefined = 0,
    Building = 1,
    Constructed = 2,
};
}  // namespace Data

#pragma once

#include <cstdint>

namespace DictionaryInfo
{
// The type of a city building. Requirements store it by value; its members come with the
// building tables.
enum class BuildingType : int32_t;
}  // namespace DictionaryInfo

#pragma once

#include <cstdint>
#include <optional>

#include "data/BaseData.h"

namespace Data
{
// One marketing event pushed by the server: the event type "et" and an optional value "v".
class MatData : public BaseData
{
public:
    using BaseData::BaseData;

    int32_t MatId() const { return GetCachedInt("et"); }
    std::optional<double> Value() const
    {
        if (!Contains("v"))
            return std::nullopt;
        return GetCachedDouble("v");
    }
};
}  // namespace Data

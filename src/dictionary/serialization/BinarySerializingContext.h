#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dictionary/serialization/IntWidth.h"
#include "dictionary/serialization/SerializationContext.h"

namespace Serialization
{
// The context of one write: besides the serializer cache it keeps, per statistics name
// ("Building.Id", "buildings.Count"), the width first declared and the range of values written,
// so whoever produces a file can see how close each field comes to its width. One writing
// thread at a time.
class BinarySerializingContext : public SerializationContext
{
public:
    struct PropertyInfo
    {
        std::string Key;
        IntWidth Type = IntWidth::Byte;
        int64_t MinValue = std::numeric_limits<int64_t>::max();
        int64_t MaxValue = std::numeric_limits<int64_t>::min();
    };

    BinarySerializingContext();

    // Records one written value under a name; the width of a name stays as first recorded.
    void AddValue(std::string_view key, int64_t value, IntWidth type);

    void Dispose() override;

    std::unordered_map<std::string, PropertyInfo> Properties;
};
}  // namespace Serialization

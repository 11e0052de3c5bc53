#include "dictionary/serialization/BinarySerializingContext.h"

namespace Serialization
{
BinarySerializingContext::BinarySerializingContext()
{
    Properties.reserve(1024);
}

void BinarySerializingContext::AddValue(std::string_view key, int64_t value, IntWidth type)
{
    auto found = Properties.find(std::string(key));
    if (found == Properties.end())
    {
        PropertyInfo info;
        info.Key = std::string(key);
        info.Type = type;
        found = Properties.emplace(info.Key, std::move(info)).first;
    }
    auto& info = found->second;
    if (value > info.MaxValue)
        info.MaxValue = value;
    if (value < info.MinValue)
        info.MinValue = value;
}

void BinarySerializingContext::Dispose()
{
    SerializationContext::Dispose();
    Properties.clear();
}
}  // namespace Serialization

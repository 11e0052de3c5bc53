#include "dictionary/serialization/BinarySerializableExtension.h"

#include <fmt/format.h>

namespace Serialization::Binary::BinarySerializableExtension
{
std::vector<int32_t> ReadIntList(BinaryReader& reader, int32_t count)
{
    reader.CheckCount(count, sizeof(int32_t));
    std::vector<int32_t> list;
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        list.push_back(reader.ReadInt32());
    return list;
}

void WriteIntList(BinaryWriter& writer, const std::vector<int32_t>& list, std::string_view key)
{
    writer.Write<int32_t>(static_cast<int64_t>(list.size()), std::string(key) + ".Count");
    for (size_t i = 0; i < list.size(); ++i)
        writer.Write<int32_t>(list[i], fmt::format("{}.[{}]", key, i));
}
}  // namespace Serialization::Binary::BinarySerializableExtension

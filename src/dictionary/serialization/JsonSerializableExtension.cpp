#include "dictionary/serialization/JsonSerializableExtension.h"

#include "dictionary/serialization/JsonRead.h"

namespace Serialization::Json::JsonSerializableExtension
{
std::vector<int32_t> ReadIntList(const std::shared_ptr<SimpleJson::JSONArray>& array, ISerializationContext*)
{
    const auto& elements = Detail::Require(array);
    std::vector<int32_t> list;
    list.reserve(static_cast<size_t>(elements.Count()));
    for (const auto& element : elements)
        list.push_back(JsonRead::Int(element));
    return list;
}
}  // namespace Serialization::Json::JsonSerializableExtension

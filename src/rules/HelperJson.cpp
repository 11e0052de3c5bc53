/*
 * Copies the elements of a JSON array into a vector of texts.
 */
#include "rules/HelperJson.h"

#include "net/JSONArray.h"

namespace Helper
{
std::vector<std::string> ParseArray(const SimpleJson::JSONNodePtr& node)
{
    std::vector<std::string> texts;
    if (SimpleJson::JSONNode::IsNull(node) || !node->IsArray())
        return texts;
    const auto array = node->AsArray();
    texts.reserve(static_cast<size_t>(array->Count()));
    // A null element still adds an empty text, so indices match the array's.
    for (const auto& element : *array)
        texts.push_back(SimpleJson::JSONNode::IsNull(element) ? std::string() : element->Value());
    return texts;
}
}  // namespace Helper

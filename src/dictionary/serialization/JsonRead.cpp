#include "dictionary/serialization/JsonRead.h"

#include <stdexcept>

#include <fmt/format.h>

#include "dictionary/serialization/SerializationError.h"
#include "net/JSONArray.h"
#include "net/JSONNode.h"

namespace Serialization::Json::JsonRead
{
namespace
{
// Present and a scalar: a number or flag can be read. Absent: the default. Else it fails.
bool Readable(const Node& node)
{
    if (SimpleJson::JSONNode::IsNull(node))
        return false;
    if (node->IsArray() || node->IsObject())
        throw std::logic_error("not implemented");
    return true;
}
}  // namespace

Node Member(const Node& node, std::string_view key)
{
    if (SimpleJson::JSONNode::IsNull(node))
        return nullptr;
    Node value;
    if (!node->TryGetValue(key, value))
        return nullptr;
    return value;
}

bool IsPresent(const Node& node)
{
    return !SimpleJson::JSONNode::IsNull(node);
}

int32_t Int(const Node& node)
{
    return Readable(node) ? node->PeekInt() : 0;
}

int64_t Long(const Node& node)
{
    return Readable(node) ? node->PeekLong() : 0;
}

float Float(const Node& node)
{
    return Readable(node) ? node->PeekFloat() : 0.0f;
}

double Double(const Node& node)
{
    return Readable(node) ? node->PeekDouble() : 0.0;
}

bool Bool(const Node& node)
{
    return Readable(node) ? node->PeekBool() : false;
}

std::string Text(const Node& node)
{
    return node ? node->Value() : std::string();
}

std::optional<std::string> Conversion(const Node& node)
{
    return SimpleJson::JSONNode::ToText(node);
}

std::shared_ptr<SimpleJson::JSONArray> Array(const Node& member, std::string_view name)
{
    if (SimpleJson::JSONNode::IsNull(member))
        return std::make_shared<SimpleJson::JSONArray>();
    if (!member->IsArray())
        throw SerializationError(fmt::format("\"{}\" is not an array", name));
    return std::static_pointer_cast<SimpleJson::JSONArray>(member);
}
}  // namespace Serialization::Json::JsonRead

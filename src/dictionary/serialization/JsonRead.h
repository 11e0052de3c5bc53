#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace SimpleJson
{
class JSONNode;
class JSONArray;
}  // namespace SimpleJson

// Reads of a parsed document that never change it, so that loading threads can share one
// document: a missing member reads as 0, false or "" without being added, and a scalar is read
// without converting its stored type. A number or flag read of an object or array fails as the
// converting reads do (std::logic_error "not implemented").
namespace Serialization::Json::JsonRead
{
using Node = std::shared_ptr<SimpleJson::JSONNode>;

// The member under the key, or null when the node is absent, no object or lacks the key.
Node Member(const Node& node, std::string_view key);
// True when the node is present (not null and no placeholder).
bool IsPresent(const Node& node);

int32_t Int(const Node& node);
int64_t Long(const Node& node);
float Float(const Node& node);
double Double(const Node& node);
bool Bool(const Node& node);
// The node's text; "" when absent.
std::string Text(const Node& node);
// The node's conversion to a string: absent stays absent.
std::optional<std::string> Conversion(const Node& node);

// The member as an array: an absent member gives an empty array; one that holds anything else
// fails with a SerializationError naming `name`.
std::shared_ptr<SimpleJson::JSONArray> Array(const Node& member, std::string_view name);
}  // namespace Serialization::Json::JsonRead

#include "net/JSONLazyCreator.h"

#include <stdexcept>
#include <utility>

#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONData.h"
#include "net/json/NodePool.h"

namespace SimpleJson
{
JSONLazyCreator::JSONLazyCreator(JSONNodePtr node)
    : JSONNode(JSONNodeKind::LazyCreator), _node(std::move(node))
{
}

JSONLazyCreator::JSONLazyCreator(JSONNodePtr node, std::string key)
    : JSONNode(JSONNodeKind::LazyCreator), _node(std::move(node)), _key(std::move(key))
{
}

JSONLazyCreator::~JSONLazyCreator() = default;

void JSONLazyCreator::Attach(JSONNodePtr value)
{
    if (!_node)
    {
        throw std::logic_error("JSONLazyCreator: value already attached");
    }
    JSONNodePtr container = std::move(_node);
    _node = nullptr;
    if (_key)
    {
        container->Add(*_key, std::move(value));
    }
    else
    {
        container->Add(std::move(value));
    }
}

bool JSONLazyCreator::Equals(const JSONNode* other) const
{
    return other == nullptr || other == this;
}

std::string JSONLazyCreator::ToString() const
{
    return std::string();
}

void JSONLazyCreator::ToStringBuilder(std::string&) const {}

void JSONLazyCreator::Add(std::string_view key, JSONNodePtr item)
{
    auto object = NodePool::Make<JSONClass>();
    object->Add(key, std::move(item));
    Attach(std::move(object));
}

void JSONLazyCreator::Add(JSONNodePtr item)
{
    auto array = NodePool::Make<JSONArray>();
    array->Add(std::move(item));
    Attach(std::move(array));
}

JSONNodePtr JSONLazyCreator::Get(int32_t)
{
    return NodePool::Make<JSONLazyCreator>(shared_from_this());
}

void JSONLazyCreator::Set(int32_t, JSONNodePtr value)
{
    Add(std::move(value));
}

JSONNodePtr JSONLazyCreator::Get(std::string_view key)
{
    return NodePool::Make<JSONLazyCreator>(shared_from_this(), std::string(key));
}

void JSONLazyCreator::Set(std::string_view key, JSONNodePtr value)
{
    Add(key, std::move(value));
}

int64_t JSONLazyCreator::AsLong()
{
    Attach(NodePool::Make<JSONData>(int64_t{0}));
    return 0;
}
void JSONLazyCreator::SetAsLong(int64_t value)
{
    Attach(NodePool::Make<JSONData>(value));
}
uint64_t JSONLazyCreator::AsULong()
{
    Attach(NodePool::Make<JSONData>(int64_t{0}));
    return 0;
}
void JSONLazyCreator::SetAsULong(uint64_t value)
{
    Attach(NodePool::Make<JSONData>(value));
}
int32_t JSONLazyCreator::AsInt()
{
    Attach(NodePool::Make<JSONData>(int64_t{0}));
    return 0;
}
void JSONLazyCreator::SetAsInt(int32_t value)
{
    Attach(NodePool::Make<JSONData>(static_cast<int64_t>(value)));
}
uint32_t JSONLazyCreator::AsUInt()
{
    Attach(NodePool::Make<JSONData>(int64_t{0}));
    return 0;
}
void JSONLazyCreator::SetAsUInt(uint32_t value)
{
    Attach(NodePool::Make<JSONData>(static_cast<int64_t>(value)));
}
float JSONLazyCreator::AsFloat()
{
    Attach(NodePool::Make<JSONData>(0.0));
    return 0.0f;
}
void JSONLazyCreator::SetAsFloat(float value)
{
    Attach(NodePool::Make<JSONData>(static_cast<double>(value)));
}
double JSONLazyCreator::AsDouble()
{
    Attach(NodePool::Make<JSONData>(0.0));
    return 0.0;
}
void JSONLazyCreator::SetAsDouble(double value)
{
    Attach(NodePool::Make<JSONData>(value));
}
Decimal JSONLazyCreator::AsDecimal()
{
    Attach(NodePool::Make<JSONData>(0.0));
    return Decimal::Zero(1);
}
void JSONLazyCreator::SetAsDecimal(const Decimal& value)
{
    Attach(NodePool::Make<JSONData>(value));
}
bool JSONLazyCreator::AsBool()
{
    Attach(NodePool::Make<JSONData>(false));
    return false;
}
void JSONLazyCreator::SetAsBool(bool value)
{
    Attach(NodePool::Make<JSONData>(value));
}

std::shared_ptr<JSONArray> JSONLazyCreator::AsArray()
{
    auto array = NodePool::Make<JSONArray>();
    Attach(array);
    return array;
}

std::shared_ptr<JSONClass> JSONLazyCreator::AsObject()
{
    auto object = NodePool::Make<JSONClass>();
    Attach(object);
    return object;
}
}  // namespace SimpleJson

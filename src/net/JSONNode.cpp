#include "net/JSONNode.h"

#include <functional>
#include <stdexcept>

#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONData.h"
#include "net/json/DocumentArena.h"
#include "net/json/JSONWriter.h"
#include "net/json/NodePool.h"

namespace SimpleJson
{
namespace
{
[[noreturn]] void NotImplemented()
{
    throw std::logic_error("not implemented");
}
}  // namespace

JSONNode::~JSONNode() = default;

bool JSONNode::Equals(const JSONNode* other) const
{
    return other == this;
}

size_t JSONNode::GetHashCode() const
{
    return std::hash<const void*>()(this);
}

std::string JSONNode::ToString() const
{
    std::string builder;
    JSONWriter::Write(*this, builder);
    return builder;
}

void JSONNode::ToStringBuilder(std::string& builder) const
{
    builder.append("JSONNode");
}

void JSONNode::Add(std::string_view, JSONNodePtr) {}

void JSONNode::Add(JSONNodePtr item)
{
    Add(std::string_view(), std::move(item));
}

JSONNodePtr JSONNode::Get(int32_t)
{
    return nullptr;
}

void JSONNode::Set(int32_t, JSONNodePtr) {}

JSONNodePtr JSONNode::Get(std::string_view)
{
    return nullptr;
}

void JSONNode::Set(std::string_view, JSONNodePtr) {}

std::string JSONNode::Value() const
{
    return std::string();
}

void JSONNode::SetValue(std::string_view) {}

int32_t JSONNode::Count() const
{
    return 0;
}

JSONNodePtr JSONNode::Remove(std::string_view)
{
    return nullptr;
}

JSONNodePtr JSONNode::Remove(int32_t)
{
    return nullptr;
}

JSONNodePtr JSONNode::Remove(const JSONNodePtr& node)
{
    return node;
}

std::vector<std::string> JSONNode::GetKeys() const
{
    return {};
}

int64_t JSONNode::AsLong()
{
    NotImplemented();
}
void JSONNode::SetAsLong(int64_t)
{
    NotImplemented();
}
uint64_t JSONNode::AsULong()
{
    NotImplemented();
}
void JSONNode::SetAsULong(uint64_t)
{
    NotImplemented();
}
int32_t JSONNode::AsInt()
{
    NotImplemented();
}
void JSONNode::SetAsInt(int32_t)
{
    NotImplemented();
}
uint32_t JSONNode::AsUInt()
{
    NotImplemented();
}
void JSONNode::SetAsUInt(uint32_t)
{
    NotImplemented();
}
float JSONNode::AsFloat()
{
    NotImplemented();
}
void JSONNode::SetAsFloat(float)
{
    NotImplemented();
}
double JSONNode::AsDouble()
{
    NotImplemented();
}
void JSONNode::SetAsDouble(double)
{
    NotImplemented();
}
Decimal JSONNode::AsDecimal()
{
    NotImplemented();
}
void JSONNode::SetAsDecimal(const Decimal&)
{
    NotImplemented();
}
bool JSONNode::AsBool()
{
    NotImplemented();
}
void JSONNode::SetAsBool(bool)
{
    NotImplemented();
}

std::shared_ptr<JSONArray> JSONNode::AsArray()
{
    return nullptr;
}

std::shared_ptr<JSONClass> JSONNode::AsObject()
{
    return nullptr;
}

bool JSONNode::ContainsKey(std::string_view) const
{
    return false;
}

bool JSONNode::TryGetValue(std::string_view, JSONNodePtr& value) const
{
    value = nullptr;
    return false;
}

bool JSONNode::AreEqual(const JSONNode* a, const JSONNode* b)
{
    const bool aNull = IsNull(a);
    const bool bNull = IsNull(b);
    if (aNull || bNull)
    {
        return aNull && bNull;
    }
    return a == b;
}

JSONNodePtr JSONNodeSlot::Share() const
{
    if (Borrowed())
    {
        return _node->Arena()->Share(_node.get());
    }
    return _node;
}

JSONNodePtr JSONNodeSlot::Release() &&
{
    if (Borrowed())
    {
        JSONNodePtr shared = _node->Arena()->Share(_node.get());
        _node = nullptr;
        return shared;
    }
    return std::move(_node);
}

std::optional<std::string> JSONNode::ToText(const JSONNodePtr& node)
{
    if (IsNull(node))
    {
        return std::nullopt;
    }
    return node->Value();
}

JSONNodePtr JSONNode::From(std::string_view text)
{
    return NodePool::Make<JSONData>(text);
}

JSONNodePtr JSONNode::From(std::string&& text)
{
    return NodePool::Make<JSONData>(std::move(text));
}

JSONNodePtr JSONNode::From(bool value)
{
    return NodePool::Make<JSONData>(value);
}

JSONNodePtr JSONNode::From(double value)
{
    return NodePool::Make<JSONData>(value);
}

JSONNodePtr JSONNode::From(const Decimal& value)
{
    return NodePool::Make<JSONData>(value);
}

JSONNodePtr JSONNode::FromLong(int64_t value)
{
    return NodePool::Make<JSONData>(value);
}

JSONNodePtr JSONNode::FromULong(uint64_t value)
{
    auto node = NodePool::Make<JSONData>(std::string_view());
    node->SetAsULong(value);
    return node;
}

namespace
{
// Containers deeper than this in one release are deferred to the outermost one.
constexpr int ReleaseDepthLimit = 128;

// Touched by every container destruction: the initial-exec model keeps the access a plain load.
[[gnu::tls_model("initial-exec")]] thread_local int releaseDepth = 0;
[[gnu::tls_model("initial-exec")]] thread_local std::vector<JSONNodePtr>* deferredContainers = nullptr;
}  // namespace

bool JSONNode::BeginRelease()
{
    if (releaseDepth >= ReleaseDepthLimit)
    {
        return false;
    }
    ++releaseDepth;
    return true;
}

void JSONNode::EndRelease()
{
    if (--releaseDepth > 0 || deferredContainers == nullptr)
    {
        return;
    }
    // Outermost release: destroy what deeper levels handed over, each again with a fresh
    // depth budget.
    std::vector<JSONNodePtr>* pending = deferredContainers;
    ++releaseDepth;
    while (!pending->empty())
    {
        JSONNodePtr node = std::move(pending->back());
        pending->pop_back();
        node.reset();
    }
    --releaseDepth;
    deferredContainers = nullptr;
    delete pending;
}

void JSONNode::Defer(JSONNodePtr&& container)
{
    if (deferredContainers == nullptr)
    {
        deferredContainers = new std::vector<JSONNodePtr>();
    }
    deferredContainers->push_back(std::move(container));
}
}  // namespace SimpleJson

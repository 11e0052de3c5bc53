#include "net/JSONArray.h"

#include <utility>

#include "net/JSONLazyCreator.h"
#include "net/json/JSONWriter.h"
#include "net/json/NodePool.h"

namespace SimpleJson
{
JSONArray::JSONArray() : JSONNode(JSONNodeKind::Array) {}

JSONArray::JSONArray(int32_t capacity) : JSONNode(JSONNodeKind::Array)
{
    if (capacity > 0)
    {
        _list.reserve(static_cast<size_t>(capacity));
    }
}

JSONArray::JSONArray(const std::vector<JSONNodePtr>& nodes) : JSONNode(JSONNodeKind::Array)
{
    _list.reserve(nodes.size());
    for (const JSONNodePtr& node : nodes)
    {
        _list.push_back(Adopt(JSONNodePtr(node)));
    }
}

JSONArray::JSONArray(std::shared_ptr<DocumentArena> arena)
    : JSONNode(JSONNodeKind::Array, arena.get()),
      _pin(std::move(arena)),
      _list(ArenaAllocator<JSONNodeSlot>(Arena()))
{
}

JSONArray::~JSONArray()
{
    if (BeginRelease())
    {
        _list.clear();
        EndRelease();
        return;
    }
    for (JSONNodeSlot& child : _list)
    {
        if (child && (child->IsArray() || child->IsObject()) && child.UseCount() == 1)
        {
            Defer(Take(std::move(child)));
        }
    }
}

void JSONArray::Add(std::string_view, JSONNodePtr item)
{
    _list.push_back(Adopt(std::move(item)));
}

void JSONArray::Add(JSONNodePtr item)
{
    _list.push_back(Adopt(std::move(item)));
}

JSONNodePtr JSONArray::Get(int32_t index)
{
    if (index < 0 || index >= Count())
    {
        return NodePool::Make<JSONLazyCreator>(shared_from_this());
    }
    return _list[static_cast<size_t>(index)].Share();
}

void JSONArray::Set(int32_t index, JSONNodePtr value)
{
    if (index < 0 || index >= Count())
    {
        _list.push_back(Adopt(std::move(value)));
    }
    else
    {
        _list[static_cast<size_t>(index)] = Adopt(std::move(value));
    }
}

JSONNodePtr JSONArray::Get(std::string_view)
{
    return NodePool::Make<JSONLazyCreator>(shared_from_this());
}

void JSONArray::Set(std::string_view, JSONNodePtr value)
{
    _list.push_back(Adopt(std::move(value)));
}

JSONNodePtr JSONArray::Remove(int32_t index)
{
    if (index < 0 || index >= Count())
    {
        return nullptr;
    }
    JSONNodePtr removed = Take(std::move(_list[static_cast<size_t>(index)]));
    _list.erase(_list.begin() + index);
    return removed;
}

JSONNodePtr JSONArray::Remove(const JSONNodePtr& node)
{
    for (auto it = _list.begin(); it != _list.end(); ++it)
    {
        if (it->get() == node.get())
        {
            JSONNodePtr keep = node;
            _list.erase(it);
            return keep;
        }
    }
    return node;
}

std::shared_ptr<JSONArray> JSONArray::AsArray()
{
    return shared_from_this();
}

void JSONArray::ToStringBuilder(std::string& builder) const
{
    JSONWriter::Write(*this, builder);
}
}  // namespace SimpleJson

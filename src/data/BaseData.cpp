#include "data/BaseData.h"

#include "net/JSONClass.h"
#include "net/JSONNode.h"
#include "platform/engine/Log.h"

namespace Data
{
BaseData::BaseData(SimpleJson::JSONNodePtr data) : _data(std::move(data))
{
    if (!_data)
    {
        // Every read assumes a node; an empty object reads every key as absent.
        Engine::Log::Error("Record created without a JSON node; using an empty object");
        _data = std::make_shared<SimpleJson::JSONClass>();
    }
}

BaseData::~BaseData() = default;

std::string BaseData::GetData() const
{
    return _data->ToString();
}

void BaseData::Update(const BaseData& other)
{
    if (other._data->IsObject())
    {
        // Copy the member list first: the other node may be this very node.
        std::vector<std::pair<std::string, SimpleJson::JSONNodePtr>> members;
        for (const auto& [key, value] : static_cast<const SimpleJson::JSONClass&>(*other._data).Items())
            members.emplace_back(key, value);
        for (const auto& [key, value] : members)
            _data->Set(key, value);
    }
    ResetCache();
}

void BaseData::ResetCache()
{
    if (!_cache)
        return;
    for (auto& [type, entries] : *_cache)
        entries.clear();
}

void BaseData::ClearCache()
{
    if (_cache)
        _cache->clear();
}

void BaseData::CreateCacheIfNotCreated() const
{
    if (!_cache)
        _cache = std::make_unique<Cache>();
}

bool BaseData::Contains(std::string_view key) const
{
    return _data->ContainsKey(key);
}

SimpleJson::JSONNodePtr BaseData::GetJsonNode(std::string_view key) const
{
    return _data->Get(key);
}

SimpleJson::JSONNodePtr BaseData::SetJsonNode(std::string_view key, SimpleJson::JSONNodePtr node)
{
    _data->Set(key, node);
    return node;
}

void BaseData::SetCached(std::string_view key, int32_t value)
{
    _data->Set(key, SimpleJson::JSONNode::From(value));
}

void BaseData::SetCached(std::string_view key, int64_t value)
{
    _data->Set(key, SimpleJson::JSONNode::From(value));
}

void BaseData::SetCached(std::string_view key, double value)
{
    _data->Set(key, SimpleJson::JSONNode::From(value));
}

void BaseData::SetCached(std::string_view key, bool value)
{
    _data->Set(key, SimpleJson::JSONNode::From(value));
}

void BaseData::SetCached(std::string_view key, std::string_view value)
{
    _data->Set(key, SimpleJson::JSONNode::From(value));
}

const SimpleJson::JSONNode* BaseData::FindMember(std::string_view key) const
{
    if (_data->IsObject())
    {
        // The hot path: no reference-count traffic for a property read.
        const SimpleJson::JSONNodeSlot* member = static_cast<const SimpleJson::JSONClass&>(*_data).Find(key);
        return member ? member->get() : nullptr;
    }
    return nullptr;
}

SimpleJson::JSONNodePtr BaseData::FindMemberPtr(std::string_view key) const
{
    SimpleJson::JSONNodePtr member;
    if (!_data->TryGetValue(key, member))
        return nullptr;
    return member;
}

void BaseData::StoreCached(std::type_index type, std::string_view key, std::any entry) const
{
    CreateCacheIfNotCreated();
    KeyMap& entries = (*_cache)[type];
    auto found = entries.find(key);
    if (found != entries.end())
        found->second = std::move(entry);
    else
        entries.emplace(std::string(key), std::move(entry));
}

void BaseData::EraseCached(std::type_index type, std::string_view key)
{
    if (!_cache)
        return;
    auto inner = _cache->find(type);
    if (inner == _cache->end())
        return;
    auto entry = inner->second.find(key);
    if (entry != inner->second.end())
        inner->second.erase(entry);
}

void BaseData::RemoveMember(std::string_view key)
{
    _data->Remove(key);
}
}  // namespace Data

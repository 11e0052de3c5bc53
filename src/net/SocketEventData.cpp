#include "net/SocketEventData.h"

#include <utility>

#include "net/JSONArray.h"
#include "platform/engine/Log.h"

namespace Server
{
SocketEventData::SocketEventData(SocketEventType type, SimpleJson::JSONNodePtr data)
    : SocketEventData(type, std::move(data), Clock::now())
{
}

SocketEventData::SocketEventData(SocketEventType type, SimpleJson::JSONNodePtr data,
                                 Clock::time_point receiveTime)
    : Type(type), ReceiveTime(receiveTime)
{
    SetData(std::move(data));
}

void SocketEventData::SetData(SimpleJson::JSONNodePtr data)
{
    _data = std::move(data);
    if (_data)
    {
        // TryGetValue, not the indexer: reading must not touch the message.
        SimpleJson::JSONNodePtr name;
        _data->TryGetValue("e", name);
        ActionField = SimpleJson::JSONNode::ToText(name);
    }
}

SimpleJson::JSONNodePtr SocketEventData::GetNode(std::string_view key) const
{
    if (!_data || key.empty())
        return nullptr;
    SimpleJson::JSONNodePtr node;
    if (!_data->TryGetValue(key, node))
        return nullptr;
    return node;
}

SimpleJson::JSONNodePtr SocketEventData::GetScalar(std::string_view key) const
{
    SimpleJson::JSONNodePtr node = GetNode(key);
    if (SimpleJson::JSONNode::IsNull(node))
        return nullptr;
    if (!node->IsData())
    {
        Engine::Log::Error("SocketEventData: \"" + std::string(key) + "\" of \"" + ActionField.value_or("") +
                           "\" is not a scalar");
        return nullptr;
    }
    return node;
}

int32_t SocketEventData::GetInt(std::string_view key) const
{
    auto node = GetScalar(key);
    return node ? node->AsInt() : 0;
}

int64_t SocketEventData::GetLong(std::string_view key) const
{
    auto node = GetScalar(key);
    return node ? node->AsLong() : 0;
}

float SocketEventData::GetFloat(std::string_view key) const
{
    auto node = GetScalar(key);
    return node ? node->AsFloat() : 0.0f;
}

double SocketEventData::GetDouble(std::string_view key) const
{
    auto node = GetScalar(key);
    return node ? node->AsDouble() : 0.0;
}

bool SocketEventData::GetBool(std::string_view key) const
{
    auto node = GetScalar(key);
    return node ? node->AsBool() : false;
}

std::optional<std::string> SocketEventData::GetString(std::string_view key) const
{
    auto node = GetNode(key);
    if (SimpleJson::JSONNode::IsNull(node))
        return std::nullopt;
    return node->Value();
}

std::shared_ptr<SimpleJson::JSONArray> SocketEventData::GetArray(std::string_view key) const
{
    auto node = GetNode(key);
    if (SimpleJson::JSONNode::IsNull(node))
        return nullptr;
    return node->AsArray();
}
}  // namespace Server

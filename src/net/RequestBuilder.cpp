#include "net/RequestBuilder.h"

#include <utility>

#include "net/JSONData.h"
#include "platform/engine/Log.h"

namespace Server
{
std::shared_ptr<RequestBuilder> RequestBuilder::Build(std::string_view command, std::string_view waitCommand)
{
    std::shared_ptr<RequestBuilder> builder(new RequestBuilder());
    builder->Command = std::string(command);
    builder->WaitCommand = std::string(waitCommand);
    builder->json = std::make_shared<SimpleJson::JSONClass>();
    builder->json->Set("e", SimpleJson::JSONNode::From(command));
    return builder;
}

std::shared_ptr<RequestBuilder> RequestBuilder::BuildFromJSON(std::shared_ptr<SimpleJson::JSONClass> object,
                                                              std::string_view waitCommand)
{
    if (!object)
    {
        Engine::Log::Error("RequestBuilder.BuildFromJSON: json is null");
        return nullptr;
    }
    if (!object->ContainsKey("e"))
    {
        Engine::Log::Error("RequestBuilder.BuildFromJSON: not contains command(\"e\") (json)");
        return nullptr;
    }
    std::shared_ptr<RequestBuilder> builder(new RequestBuilder());
    const SimpleJson::JSONNodeSlot* command = object->Find("e");
    builder->Command = SimpleJson::JSONNode::ToText(*command).value_or(std::string());
    builder->WaitCommand = std::string(waitCommand);
    builder->json = std::move(object);
    return builder;
}

RequestBuilder& RequestBuilder::SetParam(std::string_view key, SimpleJson::JSONNodePtr value)
{
    json->Set(key, std::move(value));
    return *this;
}

RequestBuilder& RequestBuilder::AddParam(std::string_view key, SimpleJson::JSONNodePtr value)
{
    return SetParam(key, std::move(value));
}

RequestBuilder& RequestBuilder::AddParam(std::string_view key, std::string_view value)
{
    return SetParam(key, SimpleJson::JSONNode::From(value));
}

RequestBuilder& RequestBuilder::AddParam(std::string_view key, bool value)
{
    // Through the key's node, so an existing scalar keeps its place and only changes type.
    const SimpleJson::JSONNodeSlot* existing = json->Find(key);
    if (existing && *existing && (*existing)->IsData())
    {
        (*existing)->SetAsBool(value);
        return *this;
    }
    return SetParam(key, SimpleJson::JSONNode::From(value));
}

RequestBuilder& RequestBuilder::AddParam(std::string_view key, double value)
{
    const SimpleJson::JSONNodeSlot* existing = json->Find(key);
    if (existing && *existing && (*existing)->IsData())
    {
        (*existing)->SetAsDouble(value);
        return *this;
    }
    return SetParam(key, SimpleJson::JSONNode::From(value));
}

RequestBuilder& RequestBuilder::AddParamWithoutQuotes(std::string_view key, std::string_view value)
{
    return SetParam(key, std::make_shared<SimpleJson::JSONData>(value, false));
}

RequestBuilder& RequestBuilder::AddParamAsNumeric(std::string_view key, std::string_view value)
{
    if (IsNumeric(value))
        return AddParamWithoutQuotes(key, value);
    // Written bare, such a text could close the value and add keys of its own.
    Engine::Log::Error("Parameter value '" + std::string(value) + "' is not numeric");
    return AddParam(key, value);
}

RequestBuilder& RequestBuilder::SetSingleInstance(bool value)
{
    SingleInstance = value;
    return *this;
}

RequestBuilder& RequestBuilder::SetSocket(std::shared_ptr<HSServer::HSConnection> socket)
{
    Socket = std::move(socket);
    return *this;
}

RequestBuilder& RequestBuilder::SetPluginID(std::optional<HSServer::PluginID> pluginId)
{
    PluginID = pluginId;
    return *this;
}

std::string RequestBuilder::ToString() const
{
    std::string text = "[";
    if (json)
        json->ToStringBuilder(text);
    text += ']';
    return text;
}

std::string RequestBuilder::ToSortedString() const
{
    std::string text = "[";
    if (json)
        text += json->ToSortedString();
    text += ']';
    return text;
}

bool RequestBuilder::IsNumeric(std::string_view text)
{
    bool digit = false;
    bool point = false;
    for (char c : text)
    {
        if (c >= '0' && c <= '9')
        {
            digit = true;
        }
        else if (c == '.' && !point)
        {
            point = true;
        }
        else
        {
            return false;
        }
    }
    return digit;
}
}  // namespace Server

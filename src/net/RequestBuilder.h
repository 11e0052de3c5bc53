#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "net/JSONClass.h"
#include "net/JSONNode.h"

namespace HSServer
{
class HSConnection;
enum class PluginID : uint8_t;
}  // namespace HSServer

namespace Server
{
// One command to a server: the name under "e" and the parameters in the order they were added,
// sent as a one-element JSON array ([{"e":"act.bdu","cid":5}]). Every setter returns the builder
// so that calls chain.
class RequestBuilder
{
public:
    // The command name, also stored as "e" in json.
    std::string Command;
    // Reply name whose arrival ends the wait for this command; empty when not awaited.
    std::string WaitCommand;
    // A request equal to one already awaited or queued is dropped.
    bool SingleInstance = false;
    // Connection to send on.
    std::shared_ptr<HSServer::HSConnection> Socket;
    // Plugin id of the frame; the connection's default when absent.
    std::optional<HSServer::PluginID> PluginID;
    std::shared_ptr<SimpleJson::JSONClass> json;

    static std::shared_ptr<RequestBuilder> Build(std::string_view command, std::string_view waitCommand = {});
    // Takes a prepared object; its "e" is the command. A null object, or one without "e", is a
    // caller's fault: it is logged and gives null.
    static std::shared_ptr<RequestBuilder> BuildFromJSON(std::shared_ptr<SimpleJson::JSONClass> object,
                                                         std::string_view waitCommand = {});

    // Nodes (objects and arrays included) are stored unchanged.
    RequestBuilder& AddParam(std::string_view key, SimpleJson::JSONNodePtr value);
    // A quoted text.
    RequestBuilder& AddParam(std::string_view key, std::string_view value);
    RequestBuilder& AddParam(std::string_view key, const char* value)
    {
        return AddParam(key, value ? std::string_view(value) : std::string_view());
    }
    RequestBuilder& AddParam(std::string_view key, const std::string& value)
    {
        return AddParam(key, std::string_view(value));
    }
    // Integers are numbers (Long; a 64-bit unsigned value ULong).
    template <std::integral T>
    requires(!std::same_as<T, bool>) RequestBuilder& AddParam(std::string_view key, T value)
    {
        return SetParam(key, SimpleJson::JSONNode::From(value));
    }
    // A flag or a double is written through the key's node: an existing scalar keeps its place
    // and is turned into a Bool or Double.
    RequestBuilder& AddParam(std::string_view key, bool value);
    RequestBuilder& AddParam(std::string_view key, double value);

    // The text written bare, as prepared by the caller.
    RequestBuilder& AddParamWithoutQuotes(std::string_view key, std::string_view value);
    // A number given as text (decimal digits with at most one "."), written bare. Anything else
    // is written as a quoted text and logged, so that it can never add keys to the command.
    RequestBuilder& AddParamAsNumeric(std::string_view key, std::string_view value);

    RequestBuilder& SetSingleInstance(bool value);
    RequestBuilder& SetSocket(std::shared_ptr<HSServer::HSConnection> socket);
    RequestBuilder& SetPluginID(std::optional<HSServer::PluginID> pluginId);

    // The wire text: "[" + json + "]".
    std::string ToString() const;
    // As ToString with the command's own keys sorted: equal for equal commands.
    std::string ToSortedString() const;

    // Whether the text is a plain decimal number as AddParamAsNumeric accepts it.
    static bool IsNumeric(std::string_view text);

    RequestBuilder(const RequestBuilder&) = delete;
    RequestBuilder& operator=(const RequestBuilder&) = delete;

private:
    RequestBuilder() = default;
    RequestBuilder& SetParam(std::string_view key, SimpleJson::JSONNodePtr value);
};
}  // namespace Server

#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "net/CommandWaitingType.h"
#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONNode.h"
#include "platform/core/Event.h"

namespace Server
{
class RequestBuilder;
class ServerController;
class SocketEventData;

// Base of the server plugins, and the client's rule for commands: at most one command is awaited
// at a time across all plugins. It ends when a message of its reply name arrives (in any letter
// case) or "act.err" does. Meanwhile other awaited commands wait in one queue shared by all
// plugins and go out one by one; commands that await nothing go out at once. A single-instance
// command equal to the awaited or a queued one is dropped. All of this state is static; main
// thread only.
class BasePlugin
{
public:
    using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;

    virtual ~BasePlugin();
    BasePlugin(const BasePlugin&) = delete;
    BasePlugin& operator=(const BasePlugin&) = delete;

    // The reply name being awaited; empty when nothing is.
    static const std::string& WaitingCommand();
    // The sorted text of the awaited request.
    static const std::string& WaitingCommandData();
    static bool IsWaitCommand() { return !WaitingCommand().empty(); }
    // When a plugin last handed a request to the server controller.
    static LocalTime LastMessageTime();

    // (reply name, Start / End / Error, error id: 0 but for Error).
    static ::Event<std::string, CommandWaitingType, int32_t> Waiting;

    // Sends the request, queues it behind the awaited command, or drops it silently: without a
    // connection, when the configuration silences the command, or as a single-instance duplicate.
    // A request with a wait command becomes the awaited one.
    void Send(const std::shared_ptr<RequestBuilder>& request);
    // As Send, awaiting the command's own name unless the request names another reply.
    void SendAndWait(const std::shared_ptr<RequestBuilder>& request);
    // Empties the queue, then ends the wait as an error with id 0.
    void Cleanup();

    // Whether one of the names is awaited or is the wait command of a queued request.
    static bool IsWaitingCommands(const std::vector<std::string>& names);
    // Drops every queued request of the command (any letter case); the others keep their order.
    static void RemoveCommands(std::string_view command);
    // The session's list of error ids whose "act.err" does not end the wait.
    static void SetBanWarningsToIgnore(std::function<bool(int32_t errorId)> isIgnored);
    // The configuration's list of commands never to send (it compares in lower case).
    static void SetIgnoreToSendCommand(std::function<bool(std::string_view command)> isIgnored);

    // Parameter builders, in the source's order.
    // Numbers, or quoted texts.
    template <std::ranges::input_range Keys>
    static std::shared_ptr<SimpleJson::JSONArray> GetKeysArray(const Keys& keys)
    {
        auto array = std::make_shared<SimpleJson::JSONArray>();
        for (const auto& key : keys)
        {
            if constexpr (std::is_convertible_v<decltype(key), std::string_view>)
                array->Add(SimpleJson::JSONNode::From(std::string_view(key)));
            else
                array->Add(SimpleJson::JSONNode::From(Number(key)));
        }
        return array;
    }
    // {"iid": id, "c": count} per entry of a map from item id to count.
    template <class Items>
    static std::shared_ptr<SimpleJson::JSONArray> GetItemsArray(const Items& items)
    {
        auto array = std::make_shared<SimpleJson::JSONArray>();
        for (const auto& [id, count] : items)
            array->Add(Pair("iid", static_cast<int64_t>(id), "c", static_cast<int64_t>(count)));
        return array;
    }
    // The same with "m": money in every element.
    template <class Items>
    static std::shared_ptr<SimpleJson::JSONArray> GetItemsArray(const Items& items, bool money)
    {
        auto array = std::make_shared<SimpleJson::JSONArray>();
        for (const auto& [id, count] : items)
        {
            auto item = Pair("iid", static_cast<int64_t>(id), "c", static_cast<int64_t>(count));
            item->Set("m", SimpleJson::JSONNode::From(money));
            array->Add(item);
        }
        return array;
    }
    // {"rid": the resource type's number, "v": amount} per entry of a map from resource type.
    template <class Resources>
    static std::shared_ptr<SimpleJson::JSONArray> GetResourceArray(const Resources& resources)
    {
        auto array = std::make_shared<SimpleJson::JSONArray>();
        for (const auto& [type, amount] : resources)
        {
            array->Add(Pair("rid", Number(type), "v", static_cast<int64_t>(amount)));
        }
        return array;
    }

protected:
    explicit BasePlugin(ServerController& controller);

    ServerController& Controller() const { return *_controller; }

private:
    template <class T>
    static int64_t Number(T value)
    {
        if constexpr (std::is_enum_v<T>)
            return static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value));
        else
            return static_cast<int64_t>(value);
    }
    static std::shared_ptr<SimpleJson::JSONClass> Pair(std::string_view key1, int64_t value1,
                                                       std::string_view key2, int64_t value2);

    void SendRequestToServer(const RequestBuilder& request);
    void WaitCommand(const std::string& command);
    void StopWait(bool error, int32_t errorCode);
    // Subscribed while this plugin's request is awaited.
    void WaitMessageHandler(const std::shared_ptr<SocketEventData>& data);
    void WaitErrorHandler(const std::shared_ptr<SocketEventData>& data);
    void Unsubscribe();

    ServerController* _controller;
};
}  // namespace Server

#pragma once

#include <any>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/JSONNode.h"

namespace SimpleJson
{
class JSONArray;
}  // namespace SimpleJson

namespace Server
{
enum class SocketEventType : int32_t
{
    BalancerConnected = 0,
    BalancerDisconnected = 1,
    BalancerError = 2,
    GameConnected = 3,
    GameDisconnected = 4,
    GameError = 5,
    BalancerMessage = 6,
    GameMessage = 7,
    // Routed like a game message.
    SpaceMessage = 8,
};

// One received item: a connection event or one server message (an object named by its "e").
// The typed getters never fail and never add anything to the message: an absent key gives 0,
// false or null.
class SocketEventData
{
public:
    using Clock = std::chrono::system_clock;

    SocketEventType Type = SocketEventType::GameMessage;
    // The message name; null when the message has none.
    std::optional<std::string> ActionField;
    // On GameDisconnected: whether the server closed the socket.
    bool ServerDisconnect = false;
    // A record built from this message on the network thread, held as std::shared_ptr<T> of the
    // record's own type; empty when none was built.
    std::any PreProcessData;
    // When the item was created on the network thread.
    Clock::time_point ReceiveTime;

    // Records the receive time as now.
    explicit SocketEventData(SocketEventType type, SimpleJson::JSONNodePtr data = nullptr);
    SocketEventData(SocketEventType type, SimpleJson::JSONNodePtr data, Clock::time_point receiveTime);

    // The message object; for an error event a quoted text holding the error.
    const SimpleJson::JSONNodePtr& Data() const { return _data; }
    // Also takes the message name from "e" when the node is not null.
    void SetData(SimpleJson::JSONNodePtr data);

    // The node under the key; null when there is no message, the key is empty or absent.
    SimpleJson::JSONNodePtr GetNode(std::string_view key) const;
    int32_t GetInt(std::string_view key) const;
    int64_t GetLong(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    double GetDouble(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    // The value's text; null when absent.
    std::optional<std::string> GetString(std::string_view key) const;
    // Null when absent or not an array.
    std::shared_ptr<SimpleJson::JSONArray> GetArray(std::string_view key) const;

    // The pre-built record; null when none. A record of another type throws std::bad_any_cast.
    template <typename T>
    std::shared_ptr<T> GetPreProcessData() const
    {
        if (!PreProcessData.has_value())
            return nullptr;
        return std::any_cast<const std::shared_ptr<T>&>(PreProcessData);
    }

private:
    // The scalar under the key for a typed read; null (and an error logged when the key holds
    // an object or an array) when there is none.
    SimpleJson::JSONNodePtr GetScalar(std::string_view key) const;

    SimpleJson::JSONNodePtr _data;
};
}  // namespace Server

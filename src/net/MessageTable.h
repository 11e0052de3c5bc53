#pragma once

#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "net/ServerController.h"
#include "net/SocketEventData.h"
#include "platform/core/Event.h"
#include "platform/core/UpdateTypes.h"

namespace Server
{
// A plugin's message table: one chained list in its constructor, one entry per message name in
// registration order (which is also the call order of several listeners of one name):
//
//     MessageTable(controller, this)
//         .Raise(ErrorKey, Error, [](const SocketEventData& m) { return m.GetInt("eid"); })
//         .Raise(CityAdd, CityChanged, UpdateTypes::Add, [](const SocketEventData& m) { ... })
//         .RaiseTyped<WallEventData>(WallUpdate, WallChanged, UpdateTypes::Update)
//         .On(UserState, &UserPlugin::UserStateHandler);
//
// The Raise forms follow the common listener rule: nothing is built or read while the event has
// no handlers; otherwise the arguments are built from the message and the event is raised once.
// A builder takes the message as `const SocketEventData&` or as the shared message itself, and
// gives the event's argument, or a std::tuple of them for an event of several arguments.
// Failures are caught and logged per listener by the controller. Every listener is tagged with the
// owner, so the owner's RemoveAllServerEventListeners(this) ends them all.
template <class Owner>
class MessageTable
{
public:
    using Message = std::shared_ptr<SocketEventData>;
    using Handler = void (Owner::*)(const Message&);

    MessageTable(ServerController& controller, Owner* owner) : _controller(controller), _owner(owner) {}

    // A listener method of the plugin, for listeners that do more than raise one event.
    MessageTable& On(std::string_view name, Handler handler)
    {
        _controller.AddServerEventListener(name, _owner, handler);
        return *this;
    }
    // The same, with the record built from each message of the name on the network thread;
    // the handler takes it with GetPreProcessData<Record>().
    template <class Record>
    MessageTable& On(std::string_view name, Handler handler)
    {
        _controller.template AddServerEventListener<Record>(name, _owner, handler);
        return *this;
    }

    // Raises an event without arguments.
    MessageTable& Raise(std::string_view name, ::Event<>& event)
    {
        _controller.AddServerEventListener(name, _owner,
                                           [&event](const Message&)
                                           {
                                               if (!event.Empty())
                                                   event.Invoke();
                                           });
        return *this;
    }

    // Raises the event with what the builder makes of the message.
    template <class... A, class Build>
    requires(sizeof...(A) > 0) MessageTable& Raise(std::string_view name, ::Event<A...>& event, Build build)
    {
        _controller.AddServerEventListener(
            name, _owner,
            [&event, build](const Message& data)
            {
                if (event.Empty())
                    return;
                if constexpr (sizeof...(A) == 1)
                    event.Invoke(Call(build, data));
                else
                    std::apply([&event](const auto&... args) { event.Invoke(args...); }, Call(build, data));
            });
        return *this;
    }

    // Raises an update event with the given kind of change and what the builder makes of the message.
    template <class T, class Build>
    MessageTable& Raise(std::string_view name, ::Event<UpdateTypes, T>& event, UpdateTypes type, Build build)
    {
        _controller.AddServerEventListener(name, _owner,
                                           [&event, type, build](const Message& data)
                                           {
                                               if (!event.Empty())
                                                   event.Invoke(type, Call(build, data));
                                           });
        return *this;
    }

    // Raises the record built from the message on the network thread.
    template <class Record>
    MessageTable& RaiseTyped(std::string_view name, ::Event<std::shared_ptr<Record>>& event)
    {
        _controller.template AddServerEventData<Record>(name);
        return Raise(name, event,
                     [](const SocketEventData& data) { return data.GetPreProcessData<Record>(); });
    }
    template <class Record>
    MessageTable& RaiseTyped(std::string_view name, ::Event<UpdateTypes, std::shared_ptr<Record>>& event,
                             UpdateTypes type)
    {
        _controller.template AddServerEventData<Record>(name);
        return Raise(name, event, type,
                     [](const SocketEventData& data) { return data.GetPreProcessData<Record>(); });
    }

private:
    template <class Build>
    static decltype(auto) Call(const Build& build, const Message& data)
    {
        if constexpr (std::is_invocable_v<const Build&, const SocketEventData&>)
            return build(*data);
        else
            return build(data);
    }

    ServerController& _controller;
    Owner* _owner;
};
}  // namespace Server

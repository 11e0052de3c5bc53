#include "net/BasePlugin.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "net/RequestBuilder.h"
#include "net/ServerController.h"
#include "net/SocketConnection.h"
#include "net/SocketEventData.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Time.h"

namespace Server
{
namespace
{
constexpr std::string_view ErrorKey = "act.err";

// The request state shared by every plugin.
struct WaitState
{
    std::string waitingCommand;
    std::string waitingCommandData;
    std::deque<std::shared_ptr<RequestBuilder>> queue;
    BasePlugin::LocalTime lastMessageTime{};
    // The plugin whose handlers are subscribed for the current wait.
    BasePlugin* waitOwner = nullptr;
    std::function<bool(int32_t)> isBanWarningToIgnore;
    std::function<bool(std::string_view)> isIgnoreToSendCommand;
};

WaitState& State()
{
    static WaitState state;
    return state;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b,
                              [](char x, char y)
                              {
                                  auto lower = [](char c)
                                  {
                                      return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
                                  };
                                  return lower(x) == lower(y);
                              });
}
}  // namespace

::Event<std::string, CommandWaitingType, int32_t> BasePlugin::Waiting;

STATIC_STATE_RESET(BasePlugin,
                   []
                   {
                       State() = WaitState{};
                       BasePlugin::Waiting.Clear();
                   });

BasePlugin::BasePlugin(ServerController& controller) : _controller(&controller) {}

BasePlugin::~BasePlugin()
{
    // Whatever the plugin registered ends with it, even in a dispatch under way.
    _controller->RemoveAllServerEventListeners(this);
    _controller->Event.RemoveAll(this);
    // The wait cannot end without its handlers: it goes with them, silently.
    WaitState& state = State();
    if (state.waitOwner == this)
    {
        Unsubscribe();
        state.waitOwner = nullptr;
        state.waitingCommand.clear();
        state.waitingCommandData.clear();
    }
}

const std::string& BasePlugin::WaitingCommand()
{
    return State().waitingCommand;
}

const std::string& BasePlugin::WaitingCommandData()
{
    return State().waitingCommandData;
}

BasePlugin::LocalTime BasePlugin::LastMessageTime()
{
    return State().lastMessageTime;
}

void BasePlugin::SetBanWarningsToIgnore(std::function<bool(int32_t)> isIgnored)
{
    State().isBanWarningToIgnore = std::move(isIgnored);
}

void BasePlugin::SetIgnoreToSendCommand(std::function<bool(std::string_view)> isIgnored)
{
    State().isIgnoreToSendCommand = std::move(isIgnored);
}

void BasePlugin::SendAndWait(const std::shared_ptr<RequestBuilder>& request)
{
    if (!request)
        return;
    if (request->WaitCommand.empty())
        request->WaitCommand = request->Command;
    Send(request);
}

void BasePlugin::Send(const std::shared_ptr<RequestBuilder>& request)
{
    if (!request)
        return;
    WaitState& state = State();

    SocketConnection* socket = _controller->Socket();
    if (!socket)
        return;
    // A request goes to the game connection of the moment unless it names another.
    if (!request->Socket)
        request->Socket = socket->GameSocket();
    if (!SocketConnection::IsConnected(request->Socket))
        return;

    if (state.isIgnoreToSendCommand && state.isIgnoreToSendCommand(request->Command))
        return;

    if (request->SingleInstance)
    {
        const std::string sorted = request->ToSortedString();
        if (IsWaitCommand() && state.waitingCommandData == sorted)
            return;
        const bool queued = std::ranges::any_of(
            state.queue, [&](const std::shared_ptr<RequestBuilder>& other)
            { return other->Command == request->Command && other->ToSortedString() == sorted; });
        if (queued)
            return;
    }

    if (request->WaitCommand.empty())
    {
        SendRequestToServer(*request);
        return;
    }
    if (IsWaitCommand())
    {
        state.queue.push_back(request);
        return;
    }
    SendRequestToServer(*request);
    WaitCommand(request->WaitCommand);
    state.waitingCommandData = request->ToSortedString();
}

void BasePlugin::SendRequestToServer(const RequestBuilder& request)
{
    State().lastMessageTime = Engine::Time::Now();
    _controller->SendMessage(request.Socket, request.ToString(), request.PluginID);
}

void BasePlugin::WaitCommand(const std::string& command)
{
    WaitState& state = State();
    if (IsWaitCommand() || command.empty())
        return;
    state.waitingCommand = command;
    state.waitOwner = this;
    _controller->Event.Add(this, &BasePlugin::WaitMessageHandler);
    _controller->AddServerEventListener(ErrorKey, this, &BasePlugin::WaitErrorHandler);
    Waiting.Invoke(command, CommandWaitingType::Start, 0);
}

void BasePlugin::WaitMessageHandler(const std::shared_ptr<SocketEventData>& data)
{
    if (data->ActionField && EqualsIgnoreCase(*data->ActionField, WaitingCommand()))
        StopWait(false, 0);
}

void BasePlugin::WaitErrorHandler(const std::shared_ptr<SocketEventData>& data)
{
    StopWait(true, data->GetInt("eid"));
}

void BasePlugin::Unsubscribe()
{
    _controller->Event.Remove(this, &BasePlugin::WaitMessageHandler);
    _controller->RemoveServerEventListener(ErrorKey, this, &BasePlugin::WaitErrorHandler);
}

void BasePlugin::StopWait(bool error, int32_t errorCode)
{
    WaitState& state = State();
    if (!IsWaitCommand())
        return;
    if (state.isBanWarningToIgnore && state.isBanWarningToIgnore(errorCode))
        return;

    // The handlers are the starting plugin's, whichever plugin ends the wait.
    if (state.waitOwner)
        state.waitOwner->Unsubscribe();
    state.waitOwner = nullptr;
    const std::string command = std::move(state.waitingCommand);
    state.waitingCommand.clear();
    state.waitingCommandData.clear();

    Waiting.Invoke(command, error ? CommandWaitingType::Error : CommandWaitingType::End, errorCode);
    if (error)
        return;

    // The next queued request; one that is dropped now lets the one behind it go, so a stale
    // request cannot hold up the queue. A handler of Waiting may have started a wait already.
    while (!IsWaitCommand() && !state.queue.empty())
    {
        std::shared_ptr<RequestBuilder> next = std::move(state.queue.front());
        state.queue.pop_front();
        Send(next);
    }
}

void BasePlugin::Cleanup()
{
    State().queue.clear();
    StopWait(true, 0);
}

bool BasePlugin::IsWaitingCommands(const std::vector<std::string>& names)
{
    const WaitState& state = State();
    auto listed = [&](const std::string& name)
    {
        return std::ranges::find(names, name) != names.end();
    };
    if (IsWaitCommand() && listed(state.waitingCommand))
        return true;
    return std::ranges::any_of(state.queue, [&](const std::shared_ptr<RequestBuilder>& request)
                               { return !request->WaitCommand.empty() && listed(request->WaitCommand); });
}

void BasePlugin::RemoveCommands(std::string_view command)
{
    std::erase_if(State().queue, [&](const std::shared_ptr<RequestBuilder>& request)
                  { return EqualsIgnoreCase(request->Command, command); });
}

std::shared_ptr<SimpleJson::JSONClass> BasePlugin::Pair(std::string_view key1, int64_t value1,
                                                        std::string_view key2, int64_t value2)
{
    auto item = std::make_shared<SimpleJson::JSONClass>();
    item->Set(key1, SimpleJson::JSONNode::From(value1));
    item->Set(key2, SimpleJson::JSONNode::From(value2));
    return item;
}
}  // namespace Server

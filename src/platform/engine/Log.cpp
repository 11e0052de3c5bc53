#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/StaticState.h"

namespace Engine
{
namespace
{
struct Registration
{
    int64_t handle;
    Log::Callback callback;
};

using CallbackList = std::vector<Registration>;

struct LogState
{
    std::mutex mutex;
    std::shared_ptr<const CallbackList> callbacks = std::make_shared<CallbackList>();
    int64_t nextHandle = 1;
    std::atomic<ConsoleLevel> console{ConsoleLevel::Warning};
    std::mutex consoleMutex;
};

LogState& State()
{
    static LogState state;
    return state;
}

thread_local int callbackDepth = 0;

bool ShowsOnConsole(LogType type, ConsoleLevel level)
{
    switch (type)
    {
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception:
            return level >= ConsoleLevel::Error;
        case LogType::Warning:
            return level >= ConsoleLevel::Warning;
        case LogType::Log:
            return level >= ConsoleLevel::Info;
    }
    return false;
}

void ConsoleLine(LogType type, std::string_view text)
{
    auto& state = State();
    std::lock_guard lock(state.consoleMutex);
    std::fprintf(stderr, "[%s] %.*s\n", Log::TypeName(type), static_cast<int>(text.size()), text.data());
}

STATIC_STATE_RESET(EngineLog,
                   []
                   {
                       auto& state = State();
                       std::lock_guard lock(state.mutex);
                       state.callbacks = std::make_shared<CallbackList>();
                   });
}  // namespace

void Log::Write(LogType type, std::string_view text, std::string_view stackTrace)
{
    auto& state = State();
    if (ShowsOnConsole(type, state.console.load()))
        ConsoleLine(type, text);
    if (callbackDepth > 0)
        return;

    std::shared_ptr<const CallbackList> callbacks;
    {
        std::lock_guard lock(state.mutex);
        callbacks = state.callbacks;
    }
    if (callbacks->empty())
        return;

    const std::string message(text);
    const std::string trace(stackTrace);
    // Restored however the callbacks end, or every later message of this thread would be kept
    // from the callbacks.
    struct Depth
    {
        Depth() { ++callbackDepth; }
        ~Depth() { --callbackDepth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } depth;
    for (const auto& registration : *callbacks)
    {
        // Logging is called from catch blocks, destructors and noexcept code: a callback that
        // fails must not throw into them, nor keep the other callbacks from the message.
        try
        {
            registration.callback(message, trace, type);
        }
        catch (const std::exception& error)
        {
            ConsoleLine(LogType::Exception, std::string("log callback failed: ") + error.what());
        }
        catch (...)
        {
            ConsoleLine(LogType::Exception, "log callback failed");
        }
    }
}

int64_t Log::AddCallback(Callback callback)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto list = std::make_shared<CallbackList>(*state.callbacks);
    const int64_t handle = state.nextHandle++;
    list->push_back({handle, std::move(callback)});
    state.callbacks = std::move(list);
    return handle;
}

void Log::RemoveCallback(int64_t handle)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto list = std::make_shared<CallbackList>(*state.callbacks);
    std::erase_if(*list, [handle](const Registration& r) { return r.handle == handle; });
    state.callbacks = std::move(list);
}

void Log::SetConsoleLevel(ConsoleLevel level)
{
    State().console.store(level);
}

ConsoleLevel Log::GetConsoleLevel()
{
    return State().console.load();
}

bool Log::ParseConsoleLevel(std::string_view text, ConsoleLevel& level)
{
    if (text == "none")
        level = ConsoleLevel::None;
    else if (text == "error")
        level = ConsoleLevel::Error;
    else if (text == "warning")
        level = ConsoleLevel::Warning;
    else if (text == "info" || text == "log" || text == "debug" || text == "verbose")
        level = ConsoleLevel::Info;
    else
        return false;
    return true;
}

const char* Log::TypeName(LogType type)
{
    switch (type)
    {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}
}  // namespace Engine

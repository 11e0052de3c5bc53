#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine
{
enum class LogType : int32_t
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

// How much of the log goes to standard error.
enum class ConsoleLevel : int32_t
{
    None = 0,
    Error = 1,    // errors, asserts and exceptions
    Warning = 2,  // and warnings
    Info = 3,     // everything
};

// The engine log. Safe to call from any thread; callbacks run on the thread that logs.
// A message logged from inside a callback goes to the console only, so a callback that
// logs cannot recurse. A callback that throws is reported on the console; the other callbacks
// still get the message and Write itself never throws from a callback.
class Log
{
public:
    using Callback =
        std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    static void Message(std::string_view text) { Write(LogType::Log, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text) { Write(LogType::Error, text); }
    static void Exception(std::string_view text) { Write(LogType::Exception, text); }
    static void Assert(std::string_view text) { Write(LogType::Assert, text); }

    static void Write(LogType type, std::string_view text, std::string_view stackTrace = {});

    // Returns a handle for RemoveCallback.
    static int64_t AddCallback(Callback callback);
    static void RemoveCallback(int64_t handle);

    static void SetConsoleLevel(ConsoleLevel level);
    static ConsoleLevel GetConsoleLevel();
    // "none", "error", "warning", "info" (also "log", "debug", "verbose"); false for anything else.
    static bool ParseConsoleLevel(std::string_view text, ConsoleLevel& level);

    static const char* TypeName(LogType type);
};
}  // namespace Engine

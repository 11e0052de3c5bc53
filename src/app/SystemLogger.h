#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ILogger.h"
#include "app/LogLevel.h"
#include "platform/engine/Log.h"

class ISystemLoggerContext;

// Keeps the most recent log entries of the run in memory, fed by the engine log's callback, and
// appends them to a file under "logs" in the data folder on an explicit flush. The entries are
// shared by every logger of the process; a new logger keeps them and starts a new file name.
//
// An exception that reaches the engine log on the thread that created the logger is handed to
// the context. The ILogger operations act only on the main thread (ThreadHelper::IsMainThread)
// and only when the level admits them; calls from other threads are dropped.
class SystemLogger : public ILogger, public std::enable_shared_from_this<SystemLogger>
{
public:
    class LogItem
    {
    public:
        static constexpr int32_t MaxMessageLength = 500;

        std::string Message;
        std::string Stack;
        Engine::LogType Type = Engine::LogType::Log;
        bool IsCommand = false;
        bool IsFlushed = false;

        // ">>" and the message for a command; "<<" and the message, then a line break and the
        // stack for an error or exception (or always when forced).
        std::string ToString(bool forceStack = false) const;
    };

    static constexpr int32_t DefaultMaxRecords = 500;

    // Disposes the current logger, if any, and installs a new one with the context (a default
    // context when null) as SystemLogger::Instance and Logger::Instance.
    static std::shared_ptr<SystemLogger> CreateSystemLogger(std::shared_ptr<ISystemLoggerContext> context);
    static std::shared_ptr<SystemLogger> Instance();
    // The log folder and this run's log file; empty before the first logger.
    static std::string LogDir();
    static std::string LogFile();
    // A copy of the entries, oldest first.
    static std::vector<LogItem> Logs();

    // Appends every entry not yet flushed to the log file. Takes the entries' lock, so it can run
    // beside writers on other threads. A folder or file error ends the flush; entries marked
    // before it stay marked.
    static void FlushToFile();

    ~SystemLogger() override;

    // Stops receiving the engine's log messages.
    virtual void Dispose();

    ::LogLevel LogLevel() const;

    void LogCommand(const std::string& command);
    // The engine log's callback: adds an entry, and hands an exception that arrives on the
    // creating thread to the context.
    void LogMessage(const std::string& message, const std::string& stack, Engine::LogType type);

    using ILogger::LogDebug;
    using ILogger::LogError;
    using ILogger::LogInfo;
    using ILogger::LogVerbose;
    using ILogger::LogWarning;
    void LogException(std::exception_ptr error) override;
    void LogError(std::string_view format, Args args) override;
    void LogWarning(std::string_view format, Args args) override;
    void LogInfo(std::string_view format, Args args) override;
    void LogDebug(std::string_view format, Args args) override;
    void LogVerbose(std::string_view format, Args args) override;

    // Entry limit; 500 at creation. Read by writers on any thread.
    std::atomic<int32_t> MaxRecords{DefaultMaxRecords};

private:
    explicit SystemLogger(std::shared_ptr<ISystemLoggerContext> context);
    void Subscribe();
    void AddEntry(LogItem item);
    bool Admits(::LogLevel level) const;
    void AddLogEntry(std::string_view prefix, std::string_view format, Args args, Engine::LogType type);

    std::shared_ptr<ISystemLoggerContext> _context;
    std::thread::id _thread;
    int64_t _callback = 0;
};

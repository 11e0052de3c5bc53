/*
 * Collects log entries in one deque for the whole process and writes them to a file when asked.
 * Engine messages arrive through the callback set in Subscribe. LogWarning, LogInfo, LogDebug and
 * LogVerbose call LogMessage directly, while LogError and LogException go to the engine log and
 * come back through the callback. Every route, commands included, ends in AddEntry, which cuts the
 * text and trims the deque. The entries live outside the logger object, so they survive a change
 * of logger.
 */
#include "app/SystemLogger.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "app/DefaultSystemLoggerContext.h"
#include "app/ExceptionText.h"
#include "app/Logger.h"
#include "app/ThreadHelper.h"
#include "platform/core/StaticState.h"
#include "platform/core/Utf16.h"
#include "platform/engine/Time.h"

namespace
{
struct LogState
{
    // One lock for the entries, taken by every writer and by the flush.
    std::mutex mutex;
    std::deque<SystemLogger::LogItem> logs;
    std::string logDir;
    std::string logFile;

    // Guards instance alone. It is released before Dispose is called or the entries' lock is
    // taken, so the two locks are not nested.
    std::mutex instanceMutex;
    std::shared_ptr<SystemLogger> instance;
};

LogState& State()
{
    // Never freed, so a message that arrives while statics are destroyed still finds the lock and
    // the entries.
    static LogState* state = new LogState;
    return *state;
}

void Reset()
{
    auto& state = State();
    std::shared_ptr<SystemLogger> instance;
    {
        std::lock_guard lock(state.instanceMutex);
        instance = std::move(state.instance);
    }
    // Disposed before the entries are cleared, so that the callback is removed first and does not
    // refill the deque.
    if (instance)
        instance->Dispose();
    std::lock_guard lock(state.mutex);
    state.logs.clear();
    state.logDir.clear();
    state.logFile.clear();
}

STATIC_STATE_RESET(SystemLogger, Reset);

// "2024-03-07 09.05.01.log" from the local time now.
std::string LogFileName()
{
    const auto now = Engine::Time::Now();
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::seconds>(now - day)};
    return Format("{0}-{1:00}-{2:00} {3:00}.{4:00}.{5:00}.log", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  time.hours().count(), time.minutes().count(), time.seconds().count());
}
}  // namespace

std::string SystemLogger::LogItem::ToString(bool forceStack) const
{
    if (IsCommand)
        return ">>" + Message;
    if (!forceStack && Type != Engine::LogType::Error && Type != Engine::LogType::Exception)
        return "<<" + Message;
    return "<<" + Message + "\n" + Stack;
}

std::shared_ptr<SystemLogger> SystemLogger::CreateSystemLogger(std::shared_ptr<ISystemLoggerContext> context)
{
    auto& state = State();
    std::shared_ptr<SystemLogger> previous;
    {
        std::lock_guard lock(state.instanceMutex);
        previous = state.instance;
    }
    // The old callback has to go first: with both registered, an engine message would be recorded
    // twice in the shared deque.
    if (previous)
        previous->Dispose();

    if (!context)
        context = std::make_shared<DefaultSystemLoggerContext>();
    // The constructor is private, so make_shared cannot reach it. The shared_ptr must exist before
    // Subscribe, because weak_from_this is empty until an owner has been set.
    std::shared_ptr<SystemLogger> logger(new SystemLogger(std::move(context)));
    logger->Subscribe();
    {
        std::lock_guard lock(state.instanceMutex);
        state.instance = logger;
    }
    Logger::SetInstance(logger);
    return logger;
}

std::shared_ptr<SystemLogger> SystemLogger::Instance()
{
    auto& state = State();
    std::lock_guard lock(state.instanceMutex);
    return state.instance;
}

std::string SystemLogger::LogDir()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.logDir;
}

std::string SystemLogger::LogFile()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.logFile;
}

std::vector<SystemLogger::LogItem> SystemLogger::Logs()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return {state.logs.begin(), state.logs.end()};
}

SystemLogger::SystemLogger(std::shared_ptr<ISystemLoggerContext> context)
    : _context(std::move(context)), _thread(std::this_thread::get_id())
{
    const std::filesystem::path dir = std::filesystem::path(_context->PersistentDataPath()) / "logs";
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Only the names are set here; the folder and the file are created by the first flush that has
    // an entry to write.
    state.logDir = dir.string();
    state.logFile = (dir / LogFileName()).string();
}

SystemLogger::~SystemLogger()
{
    // A virtual call in a destructor runs this class's Dispose, not an override's.
    Dispose();
}

void SystemLogger::Subscribe()
{
    // A weak reference: a message on another thread may still be in flight while the logger goes.
    std::weak_ptr<SystemLogger> self = weak_from_this();
    _callback = Engine::Log::AddCallback(
        [self](const std::string& message, const std::string& stack, Engine::LogType type)
        {
            if (auto logger = self.lock())
                logger->LogMessage(message, stack, type);
        });
}

void SystemLogger::Dispose()
{
    // The id is set to 0 before the removal, so a second call, such as the destructor's after an
    // explicit Dispose, does nothing.
    if (_callback != 0)
        Engine::Log::RemoveCallback(std::exchange(_callback, 0));
}

LogLevel SystemLogger::LogLevel() const
{
    return _context ? _context->LogLevel() : ::LogLevel::Verbose;
}

// A message of 600 units is stored as its first 500, or 499 when the cut would split a pair,
// followed by three dots, so stored text can be slightly longer than the limit.
void SystemLogger::AddEntry(LogItem item)
{
    // Cut by UTF-16 units, as the limit is defined; a surrogate pair is never split.
    if (Utf16::Length(item.Message) > static_cast<size_t>(LogItem::MaxMessageLength))
        item.Message = Utf16::Cut(item.Message, LogItem::MaxMessageLength) + "...";
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.logs.push_back(std::move(item));
    // A negative limit counts as 0, which drops even the entry just added. A lowered limit takes
    // effect at the next entry, when the oldest go first; an entry dropped before a flush never
    // reaches the file.
    const size_t limit = static_cast<size_t>(std::max(MaxRecords.load(), 0));
    while (state.logs.size() > limit)
        state.logs.pop_front();
}

void SystemLogger::LogCommand(const std::string& command)
{
    LogItem item;
    item.Message = command;
    item.IsCommand = true;
    AddEntry(std::move(item));
}

void SystemLogger::LogMessage(const std::string& message, const std::string& stack, Engine::LogType type)
{
    LogItem item;
    item.Message = message;
    item.Stack = stack;
    item.Type = type;
    AddEntry(std::move(item));
    // Comes after AddEntry has released the lock, so a handler that logs does not block on it. An
    // exception from another thread is recorded, but the context is not called.
    if (type == Engine::LogType::Exception && std::this_thread::get_id() == _thread && _context)
        _context->HandleException();
}

bool SystemLogger::Admits(::LogLevel level) const
{
    // IsMainThread is false until ThreadHelper::Init has made its helper, so calls before that are
    // dropped as well.
    return ThreadHelper::IsMainThread() && LogLevel() >= level;
}

void SystemLogger::LogException(std::exception_ptr error)
{
    if (!Admits(::LogLevel::Exception))
        return;
    Engine::Log::Exception(DescribeException(error));
}

void SystemLogger::LogError(std::string_view format, Args args)
{
    if (!Admits(::LogLevel::Error))
        return;
    // Logged as an exception, so it reaches the context's handler like one.
    Engine::Log::Exception("Exception: " + Fill(format, args));
}

void SystemLogger::AddLogEntry(std::string_view prefix, std::string_view format, Args args,
                               Engine::LogType type)
{
    // Filled first and then passed on as an argument, so braces in the finished text are not taken
    // for placeholders. A warning "low" in frame 12 becomes "[WARNING][", the time, " 12]: low".
    const std::string message = Fill(format, args);
    LogMessage(Format("{3}[{1} {2}]: {0}", message, Engine::Time::Now(), Engine::Time::FrameCount(), prefix),
               {}, type);
}

void SystemLogger::LogWarning(std::string_view format, Args args)
{
    if (Admits(::LogLevel::Warning))
        AddLogEntry("[WARNING]", format, args, Engine::LogType::Warning);
}

void SystemLogger::LogInfo(std::string_view format, Args args)
{
    if (Admits(::LogLevel::Info))
        AddLogEntry("", format, args, Engine::LogType::Log);
}

void SystemLogger::LogDebug(std::string_view format, Args args)
{
    if (Admits(::LogLevel::Debug))
        AddLogEntry("", format, args, Engine::LogType::Log);
}

void SystemLogger::LogVerbose(std::string_view format, Args args)
{
    if (Admits(::LogLevel::Verbose))
        AddLogEntry("", format, args, Engine::LogType::Log);
}

void SystemLogger::FlushToFile()
{
    auto& state = State();
    std::string failure;
    {
        // Held through all the file work: writers on other threads wait, and no entry can be
        // trimmed while the loop refers to it.
        std::lock_guard lock(state.mutex);
        std::FILE* file = nullptr;
        for (auto& item : state.logs)
        {
            if (item.IsFlushed)
                continue;
            // Marked before the write, so an entry that meets an error is not tried again. If the
            // second of three entries fails, the first two are marked and the third is left for
            // the next flush.
            item.IsFlushed = true;
            // Opened at the first unflushed entry, so a flush with nothing new touches no file.
            if (!file)
            {
                std::error_code error;
                std::filesystem::create_directories(state.logDir, error);
                if (error)
                {
                    failure = "cannot create " + state.logDir + ": " + error.message();
                    break;
                }
                // "a" appends to what earlier flushes wrote; "e" closes the descriptor on exec.
                file = std::fopen(state.logFile.c_str(), "ae");
                if (!file)
                {
                    failure = "cannot open " + state.logFile;
                    break;
                }
            }
            const std::string line = item.ToString() + "\n";
            if (std::fwrite(line.data(), 1, line.size(), file) != line.size())
            {
                failure = "cannot write " + state.logFile;
                break;
            }
        }
        // fclose writes out the buffered rest, so a full disk may show up only here. An earlier
        // failure keeps its own message, and the file is closed either way.
        if (file && std::fclose(file) != 0 && failure.empty())
            failure = "cannot write " + state.logFile;
    }
    // Outside the lock: the message comes back through the callback as an entry.
    if (!failure.empty())
        Engine::Log::Warning("SystemLogger: log flush ended: " + failure);
}

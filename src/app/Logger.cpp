/*
 * Keeps the shared logger behind a mutex and hands out owning pointers, so a caller's logger
 * outlives a replacement.
 */
#include "app/Logger.h"

#include <mutex>
#include <utility>

#include "app/ILogger.h"
#include "platform/core/StaticState.h"

namespace
{
struct LoggerSlot
{
    std::mutex mutex;
    std::shared_ptr<ILogger> instance;
};

LoggerSlot& Slot()
{
    static LoggerSlot* slot = new LoggerSlot;
    return *slot;
}

STATIC_STATE_RESET(Logger, [] { Logger::SetInstance(nullptr); });
}  // namespace

std::shared_ptr<ILogger> Logger::Instance()
{
    auto& slot = Slot();
    std::lock_guard lock(slot.mutex);
    return slot.instance;
}

void Logger::SetInstance(std::shared_ptr<ILogger> logger)
{
    // Declared before the lock, so the old logger is released after unlocking and its destructor
    // may use Logger without deadlock.
    std::shared_ptr<ILogger> previous;
    auto& slot = Slot();
    std::lock_guard lock(slot.mutex);
    previous = std::exchange(slot.instance, std::move(logger));
}

#include "platform/core/ManualResetEvent.h"

void ManualResetEvent::Set()
{
    // Notifying under the lock: a waiter that then destroys the event cannot run ahead of us.
    std::lock_guard lock(_mutex);
    _set = true;
    _changed.notify_all();
}

void ManualResetEvent::Reset()
{
    std::lock_guard lock(_mutex);
    _set = false;
}

bool ManualResetEvent::IsSet() const
{
    std::lock_guard lock(_mutex);
    return _set;
}

void ManualResetEvent::Wait()
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _set; });
}

bool ManualResetEvent::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [this] { return _set; });
}

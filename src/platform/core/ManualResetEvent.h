#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// An event that stays signalled until reset: every waiter passes while it is set.
class ManualResetEvent
{
public:
    explicit ManualResetEvent(bool initialState = false) : _set(initialState) {}
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    void Wait();
    // True when the event was set within the timeout.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    bool _set;
};

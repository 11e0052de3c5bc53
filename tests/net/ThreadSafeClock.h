#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/engine/IClock.h"

namespace NetTests
{
// A hand-driven clock that network threads may read while the test moves it. It also counts
// reads of Seconds(), so a test can tell that a network thread has looked at the time (and so has
// gone round its loop) since some point.
class ThreadSafeClock final : public Engine::IClock
{
public:
    double Seconds() const override
    {
        std::lock_guard lock(_mutex);
        ++_reads;
        _read.notify_all();
        return _seconds;
    }
    std::chrono::system_clock::time_point UtcNow() const override
    {
        std::lock_guard lock(_mutex);
        return _utc;
    }
    std::chrono::seconds UtcOffset() const override { return std::chrono::seconds(0); }
    void SleepUntil(double seconds) override
    {
        std::lock_guard lock(_mutex);
        if (seconds > _seconds)
            AdvanceLocked(seconds - _seconds);
    }

    void Advance(double seconds)
    {
        std::lock_guard lock(_mutex);
        AdvanceLocked(seconds);
    }

    uint64_t Reads() const
    {
        std::lock_guard lock(_mutex);
        return _reads;
    }

    // Waits until Seconds() has been read `count` more times than `since`.
    bool WaitForReads(uint64_t since, uint64_t count, std::chrono::milliseconds timeout) const
    {
        std::unique_lock lock(_mutex);
        return _read.wait_for(lock, timeout, [&] { return _reads >= since + count; });
    }

private:
    void AdvanceLocked(double seconds)
    {
        _seconds += seconds;
        _utc += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(seconds));
    }

    mutable std::mutex _mutex;
    mutable std::condition_variable _read;
    mutable uint64_t _reads = 0;
    double _seconds = 0;
    std::chrono::system_clock::time_point _utc{std::chrono::seconds(1704067200)};
};
}  // namespace NetTests

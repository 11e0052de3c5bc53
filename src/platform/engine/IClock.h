#pragma once

#include <chrono>

namespace Engine
{
// The one source of time: a monotonic reading for frame and real time, and the wall clock.
class IClock
{
public:
    virtual ~IClock() = default;

    // Monotonic seconds from an arbitrary origin.
    virtual double Seconds() const = 0;
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
    // Local time minus UTC, now.
    virtual std::chrono::seconds UtcOffset() const = 0;
    // Returns once Seconds() has reached `seconds` (the frame loop's pacing).
    virtual void SleepUntil(double seconds) = 0;
};
}  // namespace Engine

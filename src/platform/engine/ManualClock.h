#pragma once

#include <chrono>

#include "platform/engine/IClock.h"

namespace Engine
{
// Clock for tests: time moves only when told. Starts at 0 s, wall time 2024-01-01 00:00:00 UTC,
// UTC offset 0. SleepUntil advances it, so a paced frame loop runs without waiting.
class ManualClock final : public IClock
{
public:
    ManualClock();

    double Seconds() const override { return _seconds; }
    std::chrono::system_clock::time_point UtcNow() const override { return _utc; }
    std::chrono::seconds UtcOffset() const override { return _offset; }
    void SleepUntil(double seconds) override;

    // Moves monotonic and wall time forward together. A negative step is refused (logged).
    void Advance(double seconds);
    void SetUtcNow(std::chrono::system_clock::time_point utc) { _utc = utc; }
    void SetUtcOffset(std::chrono::seconds offset) { _offset = offset; }

private:
    double _seconds = 0;
    std::chrono::system_clock::time_point _utc;
    std::chrono::seconds _offset{0};
};
}  // namespace Engine

#pragma once

#include <chrono>

#include "platform/engine/IClock.h"

namespace Engine
{
// Production clock: the steady clock (seconds since this clock was made) and the system's wall
// clock and time zone.
class SystemClock final : public IClock
{
public:
    SystemClock();

    double Seconds() const override;
    std::chrono::system_clock::time_point UtcNow() const override;
    std::chrono::seconds UtcOffset() const override;
    void SleepUntil(double seconds) override;

private:
    std::chrono::steady_clock::time_point _origin;
};
}  // namespace Engine

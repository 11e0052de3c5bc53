#include "platform/engine/SystemClock.h"

#include <ctime>
#include <thread>

namespace Engine
{
SystemClock::SystemClock() : _origin(std::chrono::steady_clock::now()) {}

double SystemClock::Seconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _origin).count();
}

std::chrono::system_clock::time_point SystemClock::UtcNow() const
{
    return std::chrono::system_clock::now();
}

std::chrono::seconds SystemClock::UtcOffset() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

void SystemClock::SleepUntil(double seconds)
{
    std::this_thread::sleep_until(_origin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(seconds)));
}
}  // namespace Engine

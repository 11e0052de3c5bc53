#include "platform/engine/ManualClock.h"

#include "platform/engine/Log.h"

namespace Engine
{
namespace
{
// 2024-01-01 00:00:00 UTC.
constexpr std::chrono::seconds DefaultUtc{1704067200};
}  // namespace

ManualClock::ManualClock() : _utc(DefaultUtc) {}

void ManualClock::Advance(double seconds)
{
    if (!(seconds >= 0))
    {
        Log::Error("ManualClock cannot go back in time");
        return;
    }
    _seconds += seconds;
    _utc += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

void ManualClock::SleepUntil(double seconds)
{
    if (seconds > _seconds)
        Advance(seconds - _seconds);
}
}  // namespace Engine

#include "platform/engine/Time.h"

#include <algorithm>
#include <utility>

#include "platform/core/StaticState.h"
#include "platform/engine/IClock.h"
#include "platform/engine/Log.h"
#include "platform/engine/SystemClock.h"

namespace Engine
{
namespace
{
struct TimeState
{
    std::shared_ptr<IClock> clock = std::make_shared<SystemClock>();
    double origin = clock->Seconds();
    double delta = 0;
    double unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    double timeScale = 1;
    int64_t frameCount = 0;
    int32_t targetFrameRate = -1;
};

TimeState& State()
{
    static TimeState* state = new TimeState;
    return *state;
}

STATIC_STATE_RESET(EngineTime, [] { State() = TimeState(); });
}  // namespace

double Time::DeltaTime()
{
    return State().delta;
}

double Time::UnscaledDeltaTime()
{
    return State().unscaledDelta;
}

double Time::TimeSinceStart()
{
    return State().time;
}

double Time::UnscaledTime()
{
    return State().unscaledTime;
}

double Time::RealtimeSinceStartup()
{
    auto& state = State();
    return state.clock->Seconds() - state.origin;
}

double Time::TimeScale()
{
    return State().timeScale;
}

void Time::SetTimeScale(double scale)
{
    if (!(scale >= 0))
    {
        Log::Error("Time scale must not be negative");
        return;
    }
    State().timeScale = scale;
}

int64_t Time::FrameCount()
{
    return State().frameCount;
}

int32_t Time::TargetFrameRate()
{
    return State().targetFrameRate;
}

void Time::SetTargetFrameRate(int32_t framesPerSecond)
{
    State().targetFrameRate = framesPerSecond;
}

std::chrono::system_clock::time_point Time::UtcNow()
{
    return State().clock->UtcNow();
}

std::chrono::local_time<std::chrono::system_clock::duration> Time::Now()
{
    const auto& clock = *State().clock;
    return std::chrono::local_time<std::chrono::system_clock::duration>(clock.UtcNow().time_since_epoch() +
                                                                        clock.UtcOffset());
}

std::chrono::seconds Time::UtcOffset()
{
    return State().clock->UtcOffset();
}

void Time::SetClock(std::shared_ptr<IClock> clock)
{
    if (!clock)
    {
        Log::Error("Time::SetClock needs a clock");
        return;
    }
    auto& state = State();
    state.origin = clock->Seconds() - state.unscaledTime;
    state.clock = std::move(clock);
}

std::shared_ptr<IClock> Time::Clock()
{
    return State().clock;
}

void Time::BeginFrame()
{
    auto& state = State();
    const double now = state.clock->Seconds() - state.origin;
    state.unscaledDelta = std::max(0.0, now - state.unscaledTime);
    state.unscaledTime = std::max(now, state.unscaledTime);
    state.delta = state.unscaledDelta * state.timeScale;
    state.time += state.delta;
}

void Time::EndFrame()
{
    ++State().frameCount;
}
}  // namespace Engine

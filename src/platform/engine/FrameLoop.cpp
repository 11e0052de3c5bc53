#include "platform/engine/FrameLoop.h"

#include <exception>

#include "platform/engine/Application.h"
#include "platform/engine/IClock.h"
#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace Engine
{
namespace
{
FrameLoop::Phase phase = FrameLoop::Phase::None;
void (*frameStartHook)() = nullptr;

// The rate of a phone when no target is set.
constexpr double DefaultFramesPerSecond = 30;

struct PhaseReset
{
    PhaseReset() = default;
    ~PhaseReset() { phase = FrameLoop::Phase::None; }
    PhaseReset(const PhaseReset&) = delete;
    PhaseReset& operator=(const PhaseReset&) = delete;
};
}  // namespace

void FrameLoop::Step()
{
    if (phase != Phase::None)
    {
        Log::Error("FrameLoop::Step called during a frame; ignored");
        return;
    }
    PhaseReset reset;
    {
        // Memory of objects destroyed during the frame goes when this scope ends.
        World::DispatchScope scope;
        phase = Phase::Time;
        Time::BeginFrame();
        RoutineScheduler::BeginFrame();
        if (frameStartHook)
        {
            try
            {
                frameStartHook();
            }
            catch (const std::exception& error)
            {
                Log::Exception(error.what());
            }
        }
        phase = Phase::Start;
        World::RunStarts();
        phase = Phase::Update;
        World::RunUpdates();
        phase = Phase::Routines;
        RoutineScheduler::ResumeFrameWaits();
        phase = Phase::LateUpdate;
        World::RunLateUpdates();
        phase = Phase::EndOfFrame;
        RoutineScheduler::ResumeEndOfFrameWaits();
        phase = Phase::Destroy;
        World::RunDeferredDestroys();
    }
    World::EndFrame();
    Time::EndFrame();
}

void FrameLoop::SetFrameStartHook(void (*hook)())
{
    frameStartHook = hook;
}

FrameLoop::Phase FrameLoop::CurrentPhase()
{
    return phase;
}

double FrameLoop::FrameInterval()
{
    const int32_t target = Time::TargetFrameRate();
    return 1.0 / (target > 0 ? static_cast<double>(target) : DefaultFramesPerSecond);
}

void FrameLoop::Run(const std::function<bool()>& keepRunning)
{
    auto clock = Time::Clock();
    double next = clock->Seconds();
    while (!Application::IsQuitting() && (!keepRunning || keepRunning()))
    {
        Step();
        if (Application::IsQuitting())
            break;
        auto current = Time::Clock();
        if (current != clock)
        {
            clock = current;
            next = clock->Seconds();
        }
        next += FrameInterval();
        const double now = clock->Seconds();
        if (next < now)
            next = now;
        clock->SleepUntil(next);
    }
}
}  // namespace Engine

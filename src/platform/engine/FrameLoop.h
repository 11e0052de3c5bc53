#pragma once

#include <functional>

namespace Engine
{
// Runs frames. One Step is one frame, in these phases:
//   1. Time: the clock is read; DeltaTime, UnscaledDeltaTime, TimeSinceStart, UnscaledTime;
//      then the frame-start hook (the device host's queued messages arrive there).
//   2. Start: Start for every component whose first OnEnable came before this frame began
//      and which is still active and enabled.
//   3. Update: Update for every started, active and enabled component, in creation order.
//   4. Routines: each routine parked on a frame wait is looked at once and resumed when its
//      wait is over (NextFrame, Seconds, RealSeconds, Until, While: only from the frame after the
//      one it began waiting in; an AsyncOperation: as soon as it is done).
//   5. LateUpdate: as Update.
//   6. End of frame: routines parked on EndOfFrame before this phase began.
//   7. Destroy: objects and components marked by Destroy (this frame or between frames) are
//      destroyed, and so are the ones marked while doing so.
//   8. Time::FrameCount + 1.
class FrameLoop
{
public:
    enum class Phase
    {
        None,
        Time,
        Start,
        Update,
        Routines,
        LateUpdate,
        EndOfFrame,
        Destroy,
    };

    // One frame. Called from inside a frame it does nothing (logged).
    static void Step();
    static Phase CurrentPhase();
    // The one function run at the start of every frame, after the clock is read and before the
    // Start phase; null removes it. An exception it throws is logged.
    static void SetFrameStartHook(void (*hook)());

    // Seconds per frame for Time::TargetFrameRate (30 a second when the target is not positive).
    static double FrameInterval();
    // Steps frames paced by the clock's SleepUntil, until Application::IsQuitting() or until
    // `keepRunning` (checked before each frame) says false. A late frame is not made up for.
    static void Run(const std::function<bool()>& keepRunning = {});
};
}  // namespace Engine

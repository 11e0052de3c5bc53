#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/Routine.h"

namespace Engine
{
// Parks and resumes routines for the frame loop. Parked routines sit in one of two intrusive
// lists (frame waits, end-of-frame waits) in the order they started waiting; a routine's frame
// unlinks itself when destroyed, so stopping is O(1) and safe during a pass.
class RoutineScheduler
{
public:
    // Starts a new frame for the "at least one frame" rule of the frame waits.
    static void BeginFrame();
    // The routine phase: resumes every frame wait that is ready, once.
    static void ResumeFrameWaits();
    // The end-of-frame phase: resumes every routine parked on EndOfFrame before the phase began.
    static void ResumeEndOfFrameWaits();
    static size_t ParkedCount();

private:
    friend class Routine;
    friend class RoutineHost;
    using Promise = Routine::promise_type;
    using Link = Routine::promise_type::Link;

    static void Park(Promise& leaf, RoutineWait* wait, bool needsNewFrame);
    static void ParkEndOfFrame(Promise& leaf);
    static void Unpark(Promise& leaf);
    // Resumes `from` (the root or a child awaited under it); afterwards ends the root when it
    // completed or was stopped meanwhile.
    static void Resume(Promise& root, Routine::Handle from);
    // Stops a started routine: detaches it from its host and destroys its frames now, or, when it
    // is running, as soon as it is back in the engine.
    static void Stop(Promise& root);
    static void Finish(Promise& root);
    static void DetachFromHost(Promise& root);
    static uint64_t NextId();
    static void ResumeList(Link& list, bool checkReady);
};
}  // namespace Engine

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Handlers.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineHost.h"

// Named delayed calls. Each starter runs its action later (after game seconds, real seconds,
// frames, at the end of a frame, or once a condition holds) as a routine on the scene root, or
// on the persistent routine host when persistent. A name makes the call replaceable: a new call
// under a pending name stops the old one, whose action is dropped; an empty name is anonymous.
// The name is forgotten just before the action runs, so an action may re-arm itself under it.
// Without a scene root the starters and StopWait do nothing.
namespace Helper
{
struct WaiterData
{
    uint64_t Serial = 0;
    Engine::RoutineHandle Routine;
    Engine::Ref<Engine::Behaviour> Host;
    bool IsPersistent = false;
};

using Condition = std::function<bool()>;

// After the delay in game time (stops while the time scale is 0); at least one frame.
void Wait(float waitTime, EmptyHandler action, const std::string& name = "", bool isPersistent = false);
// After the delay in real time.
void WaitRealtime(float waitTime, EmptyHandler action, const std::string& name = "",
                  bool isPersistent = false);
// Once the predicate is true, tested once a frame from the next frame on.
void WaitUntil(Condition predicate, EmptyHandler action, const std::string& name = "",
               bool isPersistent = false);
// After that many frames; within the call for 0 or less.
void WaitFrame(int32_t frameCount, EmptyHandler action, const std::string& name = "",
               bool isPersistent = false);
void Wait1Frame(EmptyHandler action, const std::string& name = "", bool isPersistent = false);
// At the end of a frame, that many times over: 1 is the end of the current frame.
void WaitEndOfFrame(int32_t frameCount, EmptyHandler action, const std::string& name = "",
                    bool isPersistent = false);
// Once the condition is true: tested within the call, then every frameDelay frames (a delay
// below 1 counts as 1).
void WaitPerFrameFor(int32_t frameDelay, Condition condition, EmptyHandler action,
                     const std::string& name = "", bool isPersistent = false);
void WaitPer1FrameFor(Condition condition, EmptyHandler action, const std::string& name = "",
                      bool isPersistent = false);
// Once the condition is true: tested within the call, then every secondsDelay of game time.
void WaitPerSecondsFor(float secondsDelay, Condition condition, EmptyHandler action,
                       const std::string& name = "", bool isPersistent = false);
void WaitPer1SecondsFor(Condition condition, EmptyHandler action, const std::string& name = "",
                        bool isPersistent = false);

// Stops the named call; its action never runs.
void StopWait(const std::string& name);
bool IsWaitRoutine(const std::string& name);
// Stops every named call that is not persistent.
void ClearNonPersistentRoutines();
}  // namespace Helper

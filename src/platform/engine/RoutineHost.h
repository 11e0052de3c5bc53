#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/Routine.h"

namespace Engine
{
// Names one routine started on a host; empty when the start was refused.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    uint64_t Id() const { return _id; }
    explicit operator bool() const { return _id != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineHost;
    explicit RoutineHandle(uint64_t id) : _id(id) {}
    uint64_t _id = 0;
};

// Owns running routines. A routine dies with its host: stopping a routine, or destroying the
// host, destroys the coroutine frame (and the frames of the children it awaits). Stopping a
// routine that is running at that moment (the caller is inside its body, or inside a child it
// awaits) takes effect when the body next suspends: it is never resumed again and its frame is
// destroyed as soon as control is back in the engine.
class RoutineHost
{
public:
    RoutineHost() = default;
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;
    virtual ~RoutineHost();

    // Runs the routine inline up to its first wait. Refused (logged, the routine destroyed, an
    // empty handle returned) when the host cannot run routines now (a Behaviour: not active and
    // enabled, or marked for destruction).
    RoutineHandle StartRoutine(Routine routine);
    // Nothing when the routine has already ended or been stopped.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;
    size_t RunningRoutineCount() const;

protected:
    virtual bool CanStartRoutines() const { return true; }

private:
    friend class RoutineScheduler;

    Routine::promise_type* Find(uint64_t id) const;

    Routine::promise_type* _first = nullptr;
    Routine::promise_type* _last = nullptr;
};
}  // namespace Engine

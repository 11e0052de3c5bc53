#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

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
    // enabled, or marked for destruction). For a routine of a plain coroutine function, whose
    // parameters live in its frame.
    RoutineHandle StartRoutine(Routine routine);
    // Starts the routine the callable makes and keeps the callable alive for the routine's whole
    // run. This is the form for a coroutine lambda, whose captures live in the closure and not
    // in the coroutine frame:
    //     StartRoutine([name]() -> Routine { co_await NextFrame(); Use(name); });
    // The callable goes with the routine (when it ends or is stopped, or its host goes).
    template <class F>
    requires std::is_invocable_r_v < Routine, std::decay_t<F>
    & > RoutineHandle StartRoutine(F&& make)
    {
        // A refused start destroys the holder unrun: the callable is never called.
        return StartRoutine(Holding(std::decay_t<F>(std::forward<F>(make))));
    }
    // Nothing when the routine has already ended or been stopped.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;
    size_t RunningRoutineCount() const;

protected:
    virtual bool CanStartRoutines() const { return true; }

private:
    friend class RoutineScheduler;

    // A coroutine's parameters live in its frame: the callable stays alive as long as the routine
    // it makes, which runs as this one's child.
    template <class F>
    static Routine Holding(F make)
    {
        co_await Engine::Run(make());
    }

    Routine::promise_type* Find(uint64_t id) const;

    Routine::promise_type* _first = nullptr;
    Routine::promise_type* _last = nullptr;
};
}  // namespace Engine
